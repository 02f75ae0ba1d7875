// The web requests' late start and their fetch program: each request is a run of
// oddword-fetch, a child process the game starts when the first request is made (or, in the
// window, after the first picture). No program means no house ad, the requests ending as
// connection errors; a program that crashes, hangs or sends what is no frame costs the game
// one failed request, and nothing of it is left running.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

#include "LoopbackHttpServer.h"
#include "platform/common/FetchFrame.h"
#include "platform/common/FetchProcessClient.h"
#include "platform/common/LateWebRequests.h"

namespace {

namespace frame = platform::fetchframe;

// A client that starts nothing: it keeps what it is given.
struct KeepingClient final : platform::WebClient {
    QList<std::shared_ptr<platform::WebRequest>> started;
    void get(const std::shared_ptr<platform::WebRequest>& request, const platform::WebLimits&, bool) override { started.append(request); }
    int inFlight() const override { return int(started.size()); }
};

void spinUntil(const std::function<bool()>& done, int ms = 5000)
{
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A stand-in for the fetch program: a shell script in `dir` that runs `body`.
QString script(const QTemporaryDir& dir, const QString& name, const QByteArray& body)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QByteArray frameBytes(frame::Outcome outcome, std::uint32_t status, const QByteArray& error, std::uint64_t bodyBytes)
{
    frame::Header header;
    header.outcome = outcome;
    header.status = status;
    header.errorBytes = std::uint32_t(error.size());
    header.bodyBytes = bodyBytes;
    const auto head = frame::encode(header);
    return QByteArray(reinterpret_cast<const char*>(head.data()), qsizetype(head.size())) + error;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Processes whose parent is this one, zombies included.
int childrenOfThisProcess()
{
    int n = 0;
    const QString self = QString::number(getpid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        // pid (name) state ppid ...; the name may hold spaces, so read after its ')'.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        n += fields.size() > 1 && fields[1] == self.toLatin1();
    }
    return n;
}

// Whether the process group `group` still has a process (a zombie counts).
bool groupAlive(pid_t group) { return kill(-group, 0) == 0 || errno != ESRCH; }

struct Fetch {
    std::shared_ptr<platform::WebRequest> request;
    bool finishedInTime = false;
};

// One request through a client over `program`, waited for up to `ms`.
Fetch fetchWith(platform::FetchProcessClient& client, const platform::WebLimits& limits = {}, int ms = 5000)
{
    Fetch run{std::make_shared<platform::WebRequest>(QUrl(QStringLiteral("http://127.0.0.1:1/appinfo")))};
    client.get(run.request, limits, false);
    spinUntil([&] { return run.request->isDone(); }, ms);
    run.finishedInTime = run.request->isDone();
    return run;
}

} // namespace

TEST(WebRequestsStart, OpensAtTheFirstRequestOrAtTheReleaseWhenHeld)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "not held");
        int opened = 0;
        KeepingClient* client = nullptr;
        platform::LateWebRequests web([&] {
            ++opened;
            auto made = std::make_unique<KeepingClient>();
            client = made.get();
            return made;
        });
        if (held) web.hold();
        EXPECT_EQ(opened, 0) << "nothing opened before a request";
        auto first = web.getText(QUrl(QStringLiteral("http://127.0.0.1:1/a")));
        auto second = web.getImage(QUrl(QStringLiteral("http://127.0.0.1:1/b")));
        EXPECT_EQ(web.inFlight(), 2);
        if (held) {
            EXPECT_EQ(opened, 0) << "held: the client waits for the release";
            web.release();
        }
        EXPECT_EQ(opened, 1);
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(client->started, (QList<std::shared_ptr<platform::WebRequest>>{first, second}));
        web.getText(QUrl(QStringLiteral("http://127.0.0.1:1/c")));
        EXPECT_EQ(opened, 1) << "opened once";
        EXPECT_EQ(client->started.size(), 3);
    }
}

TEST(WebRequestsStart, WithoutTheFetchProgramEveryRequestEndsAsAConnectionError)
{
    EXPECT_EQ(platform::fetchProgramCandidates(QStringLiteral("/opt/game/bin")),
              (QStringList{QStringLiteral("/opt/game/bin/oddword-fetch"), QStringLiteral("/opt/game/lib/oddword/oddword-fetch")}));
    QTemporaryDir dir;
    const QString notRunnable = dir.filePath(QStringLiteral("oddword-fetch"));
    writeFile(notRunnable, "#!/bin/sh\n");
    const QStringList cases[] = {{}, {dir.filePath(QStringLiteral("missing"))}, {notRunnable}, {dir.path()}};
    for (const QStringList& programs : cases) {
        SCOPED_TRACE(programs.join(' ').toStdString());
        EXPECT_EQ(platform::openFetchClient(programs), nullptr);
        platform::LateWebRequests web([&] { return platform::openFetchClient(programs); });
        int finished = 0;
        QObject::connect(&web, &platform::WebRequests::finished, [&] { ++finished; });
        auto request = web.getText(QUrl(QStringLiteral("http://127.0.0.1:1/appinfo")));
        EXPECT_FALSE(request->isDone()) << "reported from the event loop, as every outcome is";
        spinUntil([&] { return finished > 0; });
        EXPECT_EQ(request->result(), platform::WebRequest::Result::ConnectionError);
        EXPECT_EQ(web.inFlight(), 0);
        auto later = web.getText(QUrl(QStringLiteral("http://127.0.0.1:1/appinfo")));
        spinUntil([&] { return later->isDone(); });
        EXPECT_EQ(later->result(), platform::WebRequest::Result::ConnectionError);
    }
}

// The program the build makes, found as the game finds it, fetches over loopback.
TEST(WebRequestsStart, TheBuiltProgramFetchesTextAndPictures)
{
    LoopbackHttpServer server([](const QByteArray&, const QUrl& url) {
        if (url.path() == QLatin1String("/pic")) {
            // The smallest PNG there is: one transparent pixel.
            return LoopbackHttpServer::Reply{200, "image/png", QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==")};
        }
        if (url.path() == QLatin1String("/missing")) return LoopbackHttpServer::Reply{404, "text/plain", "gone"};
        return LoopbackHttpServer::Reply{200, "application/json", "{\"title\":\"x\"}"};
    });
    ASSERT_NE(server.listenOnLoopback(), 0);
    platform::LateWebRequests web; // the program beside this one, as beside the game
    auto text = web.getText(QUrl(server.baseUrl() + QStringLiteral("appinfo")));
    auto picture = web.getImage(QUrl(server.baseUrl() + QStringLiteral("pic")));
    auto missing = web.getText(QUrl(server.baseUrl() + QStringLiteral("missing")));
    ASSERT_NE(web.client(), nullptr) << "the program was not found";
    spinUntil([&] { return text->isDone() && picture->isDone() && missing->isDone(); });
    EXPECT_TRUE(text->succeeded()) << text->error().toStdString();
    EXPECT_EQ(text->responseCode(), 200);
    EXPECT_EQ(text->text(), QStringLiteral("{\"title\":\"x\"}"));
    EXPECT_TRUE(picture->succeeded()) << picture->error().toStdString();
    EXPECT_EQ(picture->image().size(), QSize(1, 1));
    EXPECT_EQ(missing->result(), platform::WebRequest::Result::ProtocolError);
    EXPECT_EQ(missing->responseCode(), 404);
    EXPECT_EQ(missing->text(), QStringLiteral("gone"));
    spinUntil([] { return childrenOfThisProcess() == 0; });
    EXPECT_EQ(childrenOfThisProcess(), 0) << "a run of the program was not reaped";
}

// Whatever the program does instead of its frame, the request ends as a connection error
// that says what went wrong, at once (not at its deadline), and the program is reaped.
TEST(WebRequestsStart, AProgramThatCrashesOrSendsNoFrameFailsItsRequestAlone)
{
    QTemporaryDir dir;
    const QString truncated = dir.filePath(QStringLiteral("truncated"));
    writeFile(truncated, frameBytes(frame::Outcome::Answer, 200, {}, 100) + QByteArray(10, 'x'));
    const QString announcedHuge = dir.filePath(QStringLiteral("huge"));
    writeFile(announcedHuge, frameBytes(frame::Outcome::Answer, 200, {}, std::uint64_t(1) << 40));
    const QString whole = dir.filePath(QStringLiteral("whole"));
    writeFile(whole, frameBytes(frame::Outcome::Answer, 200, {}, 4) + "body");
    const QString hugeError = dir.filePath(QStringLiteral("huge-error"));
    writeFile(hugeError, frameBytes(frame::Outcome::Failed, 0, QByteArray(frame::kMaxErrorBytes + 1, 'e'), 0));
    const struct {
        const char* name;
        QByteArray body;
        const char* error;
    } cases[] = {
        {"crashes", "kill -SEGV $$", "the fetch program ended on signal 11"},
        {"ends without a frame", "exit 3", "the fetch program ended with status 3"},
        {"stops inside its frame", "cat '" + truncated.toUtf8() + "'", "the fetch program's answer was cut short"},
        {"announces more than the request takes", "cat '" + announcedHuge.toUtf8() + "' /dev/zero",
         "the fetch program's answer is larger than 1000 bytes"},
        {"sends what is no frame", "exec cat /dev/zero", "the fetch program's answer is not one of its frames"},
        {"sends an error text too long", "cat '" + hugeError.toUtf8() + "'", "the fetch program's answer is not one of its frames"},
        {"runs on past its frame", "cat '" + whole.toUtf8() + "' /dev/zero", "the fetch program's answer runs on past its frame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::FetchProcessClient client(script(dir, QString::fromLatin1(c.name).replace(' ', '-'), c.body), {});
        platform::WebLimits limits;
        limits.maxBytes = 1000;
        limits.deadline = QDeadlineTimer(60000);
        const Fetch run = fetchWith(client, limits);
        ASSERT_TRUE(run.finishedInTime);
        EXPECT_EQ(run.request->result(), platform::WebRequest::Result::ConnectionError);
        EXPECT_TRUE(run.request->error().startsWith(QLatin1String(c.error))) << run.request->error().toStdString();
        spinUntil([&] { return client.workers() == 0; });
        EXPECT_EQ(client.workers(), 0);
        EXPECT_EQ(childrenOfThisProcess(), 0) << "a run of the program was not reaped";
    }
    // A program removed after it was found.
    platform::FetchProcessClient client(dir.filePath(QStringLiteral("removed")), {});
    const Fetch run = fetchWith(client);
    EXPECT_EQ(run.request->result(), platform::WebRequest::Result::ConnectionError);
    EXPECT_TRUE(run.request->error().startsWith(QLatin1String("the fetch program could not be started"))) << run.request->error().toStdString();
}

// A program that hangs, and whatever it started, ends at the request's deadline and when the
// client goes (the game quits): killed and reaped at once, no zombie and no stray process
// left. It starts without the game's proxy settings.
TEST(WebRequestsStart, AProgramThatHangsEndsWithItsProcessesAtTheDeadlineAndAtQuit)
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    const QString envFile = dir.filePath(QStringLiteral("env"));
    // It notes its process id and environment, starts a child of its own and waits for it.
    const QString hanging = script(dir, QStringLiteral("hanging"),
                                   "env > '" + envFile.toUtf8() + "'; echo $$ > '" + pidFile.toUtf8() + ".tmp'; mv '" + pidFile.toUtf8() +
                                       ".tmp' '" + pidFile.toUtf8() + "'; sleep 60 & wait");
    auto startedGroup = [&] {
        spinUntil([&] { return QFile::exists(pidFile); });
        QFile file(pidFile);
        const pid_t group = file.open(QIODevice::ReadOnly) ? pid_t(file.readAll().trimmed().toInt()) : 0;
        QFile::remove(pidFile);
        return group;
    };
    auto expectAllGone = [&](pid_t group) {
        spinUntil([&] { return !groupAlive(group) && childrenOfThisProcess() == 0; });
        EXPECT_FALSE(groupAlive(group)) << "a process of the program's is left";
        EXPECT_EQ(childrenOfThisProcess(), 0) << "the program was not reaped";
    };

    qputenv("http_proxy", "http://127.0.0.1:9/");
    qputenv("HTTPS_PROXY", "http://127.0.0.1:9/");
    {
        SCOPED_TRACE("at the deadline");
        platform::FetchProcessClient client(hanging, {});
        platform::WebLimits limits;
        limits.deadline = QDeadlineTimer(1500);
        const Fetch run = fetchWith(client, limits, 10000);
        ASSERT_TRUE(run.finishedInTime);
        EXPECT_EQ(run.request->result(), platform::WebRequest::Result::ConnectionError);
        EXPECT_EQ(run.request->error(), QStringLiteral("not finished in the time allowed"));
        const pid_t group = startedGroup();
        ASSERT_GT(group, 0);
        spinUntil([&] { return client.workers() == 0; });
        EXPECT_EQ(client.workers(), 0);
        expectAllGone(group);
    }
    qunsetenv("http_proxy");
    qunsetenv("HTTPS_PROXY");
    QFile env(envFile);
    ASSERT_TRUE(env.open(QIODevice::ReadOnly));
    const QByteArray environment = env.readAll().toLower();
    EXPECT_FALSE(environment.contains("_proxy=")) << environment.toStdString();
    EXPECT_TRUE(environment.contains("path=")) << "the rest of the environment goes with it";

    {
        SCOPED_TRACE("at quit");
        auto client = std::make_unique<platform::FetchProcessClient>(hanging, QStringList{});
        auto request = std::make_shared<platform::WebRequest>(QUrl(QStringLiteral("http://127.0.0.1:1/appinfo")));
        client->get(request, {}, false); // no deadline at all
        const pid_t group = startedGroup();
        ASSERT_GT(group, 0);
        EXPECT_FALSE(request->isDone());
        client.reset();
        EXPECT_EQ(request->result(), platform::WebRequest::Result::ConnectionError);
        EXPECT_EQ(request->error(), QStringLiteral("aborted"));
        expectAllGone(group);
    }
}

// Processes running the fetch program with `text` on their command line, wherever they are.
int fetchProcessesWith(const QByteArray& text)
{
    int n = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!cmdline.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = cmdline.readAll();
        n += line.contains("oddword-fetch") && line.contains(text);
    }
    return n;
}

// The game quitting while its fetch waits on a service that never answers: it ends at once
// and cleanly, and takes the fetch with it (the service sees its connection closed).
TEST(WebRequestsStart, TheGameQuittingWhileItsFetchWaitsLeavesNothingBehind)
{
    QTcpServer service;
    ASSERT_TRUE(service.listen(QHostAddress::LocalHost, 0));
    const QByteArray base = "http://127.0.0.1:" + QByteArray::number(service.serverPort()) + "/";
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ODDWORD_AUDIO_DEVICE"), QStringLiteral("null"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    env.insert(QStringLiteral("ODDWORD_REPORT_FIRST_PAINT"), QStringLiteral("quit")); // a second after the first picture
    QProcess game;
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(ODDWORD_GAME), {QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data")), QStringLiteral("--houseads"), QString::fromLatin1(base)});
    ASSERT_TRUE(service.waitForNewConnection(30000)) << "the game asked nothing of the service";
    QTcpSocket* fetch = service.nextPendingConnection();
    ASSERT_NE(fetch, nullptr);
    EXPECT_GT(fetchProcessesWith(base), 0) << "the request was not made by the fetch program";
    ASSERT_TRUE(game.waitForFinished(30000)) << "the game did not quit";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0) << game.readAllStandardError().toStdString();
    EXPECT_TRUE(fetch->state() == QAbstractSocket::UnconnectedState || fetch->waitForDisconnected(5000)) << "the fetch outlived the game";
    EXPECT_EQ(fetchProcessesWith(base), 0);
}
