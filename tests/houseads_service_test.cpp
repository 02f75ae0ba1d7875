// The local house-ad service (tools/houseads-server): which record it sends, which pictures it
// serves, and the shipped sample shown by the game through the test driver.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "DriveClient.h"
#include "HouseAdService.h"
#include "LoopbackHttpServer.h"
#include "StaticSite.h"

namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QString titleOf(const LoopbackHttpServer::Reply& reply) { return QJsonDocument::fromJson(reply.body).object().value("title").toString(); }

QUrl appInfo(const char* bundle, const char* os, const char* lang)
{
    return QUrl(QStringLiteral("/appinfo?bundle_identifier=%1&os=%2&lang=%3").arg(QLatin1String(bundle), QLatin1String(os), QLatin1String(lang)));
}

} // namespace

TEST(HouseAdService, SendsTheFirstRecordThatFitsTheRequest)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    writeFile(root + "/records/a-self.json", R"({"advertised_bundle_identifier":"me","appinfo":{"title":"self"}})");
    writeFile(root + "/records/b-android-ja.json",
              R"({"advertised_bundle_identifier":"x","os":["Android"],"lang":["Japanese"],"appinfo":{"title":"android ja"}})");
    writeFile(root + "/records/c-broken.json", "{not json");
    writeFile(root + "/records/d-any.json", R"({"advertised_bundle_identifier":"y","appinfo":{"title":"any","is_open":"1"}})");
    const HouseAdService service(root);

    const struct {
        QUrl url;
        const char* title;
    } cases[] = {
        {appInfo("me", "Android", "Japanese"), "android ja"}, // never its own ad; first fit wins
        {appInfo("me", "iOS", "Japanese"), "any"},
        {appInfo("me", "Android", "English"), "any"},
        {appInfo("x", "Android", "Japanese"), "self"},
    };
    for (const auto& c : cases) {
        const auto reply = service.answer("GET", c.url);
        EXPECT_EQ(reply.status, 200) << c.url.toString().toStdString();
        EXPECT_EQ(titleOf(reply), QString::fromUtf8(c.title)) << c.url.toString().toStdString();
    }
    // Nothing fits: the house ad is switched off rather than left to guess.
    QFile::remove(root + "/records/d-any.json");
    const auto none = service.answer("GET", appInfo("me", "iOS", "English"));
    EXPECT_EQ(QJsonDocument::fromJson(none.body).object(), (QJsonObject{{"is_open", "0"}}));

    EXPECT_EQ(service.answer("GET", QUrl("/appinfo?os=iOS&lang=English")).status, 400);
    EXPECT_EQ(service.answer("POST", appInfo("me", "iOS", "English")).status, 405);
    EXPECT_EQ(service.answer("GET", QUrl("/elsewhere")).status, 404);
}

TEST(HouseAdService, ServesOnlyPicturesOfItsFolder)
{
    QTemporaryDir dir;
    writeFile(dir.path() + "/images/pic.png", "PNGDATA");
    writeFile(dir.path() + "/images/notes.txt", "secret");
    writeFile(dir.path() + "/secret.png", "outside");
    writeFile(dir.path() + "/outside.json", R"({"appinfo":{"title":"outside"}})");
    // Links whose real path lies outside the folder are never followed; one inside is.
    ASSERT_TRUE(QFile::link(dir.path() + "/secret.png", dir.path() + "/images/linked.png"));
    ASSERT_TRUE(QFile::link(dir.path() + "/images/pic.png", dir.path() + "/images/alias.png"));
    writeFile(dir.path() + "/records/b.json", R"({"appinfo":{"title":"inside"}})");
    ASSERT_TRUE(QFile::link(dir.path() + "/outside.json", dir.path() + "/records/a.json"));
    const HouseAdService service(dir.path());
    EXPECT_EQ(service.answer("GET", QUrl("/appimage/alias")).body, QByteArray("PNGDATA"));
    EXPECT_EQ(titleOf(service.answer("GET", appInfo("me", "iOS", "Japanese"))), QStringLiteral("inside"));

    const auto pic = service.answer("GET", QUrl("/appimage/pic"));
    EXPECT_EQ(pic.status, 200);
    EXPECT_EQ(pic.body, QByteArray("PNGDATA"));
    EXPECT_EQ(pic.contentType, QByteArray("image/png"));
    EXPECT_EQ(service.answer("GET", QUrl("/appimage/pic.png")).status, 200);
    for (const char* path : {"/appimage/linked", "/appimage/notes", "/appimage/notes.txt", "/appimage/..%2Fsecret", "/appimage/%2E%2E", "/appimage/a/b",
                             "/appimage/", "/appimage/missing"})
        EXPECT_EQ(service.answer("GET", QUrl::fromEncoded(path)).status, 404) << path;
}

TEST(HouseAdService, ReadsNothingThroughASubfolderThatLinksElsewhere)
{
    QTemporaryDir outside, served, site;
    writeFile(outside.path() + "/secret.png", "outside");
    writeFile(outside.path() + "/leak.json", R"({"appinfo":{"title":"outside"}})");
    ASSERT_TRUE(QFile::link(outside.path(), served.path() + "/images"));
    ASSERT_TRUE(QFile::link(outside.path(), served.path() + "/records"));
    const HouseAdService service(served.path());
    EXPECT_EQ(service.answer("GET", QUrl("/appimage/secret")).status, 404);
    EXPECT_EQ(QJsonDocument::fromJson(service.answer("GET", appInfo("me", "iOS", "Japanese")).body).object(), (QJsonObject{{"is_open", "0"}}));

    // Published, a linked picture beside a real one of the same name stays behind too.
    QTemporaryDir mixed;
    writeFile(mixed.path() + "/images/pic.png", "PNGDATA");
    ASSERT_TRUE(QFile::link(outside.path() + "/secret.png", mixed.path() + "/images/pic.gif"));
    const StaticSiteReport report = publishStaticSite(HouseAdService(mixed.path()), site.path());
    ASSERT_TRUE(report.ok) << report.error.toStdString();
    EXPECT_EQ(report.pictures, 1);
    EXPECT_FALSE(QFile::exists(site.path() + "/appimage/pic.gif"));
}

TEST(HouseAdService, TheShippedSampleShowsInTheGame)
{
    HouseAdService service(QStringLiteral(ODDWORD_HOUSEADS_SAMPLE));
    LoopbackHttpServer server([&service](const QByteArray& method, const QUrl& url) { return service.answer(method, url); });
    QStringList log;
    server.onLog = [&log](const QString& line) { log.append(line); };
    ASSERT_NE(server.listenOnLoopback(), 0);

    DriveClient game({QStringLiteral("--houseads"), server.baseUrl()});
    game.ok("wait");
    EXPECT_EQ(game.ok("screen"), QStringLiteral("Title HouseAd"));
    EXPECT_EQ(game.ok("text HouseAd.TitleText"), QStringLiteral("新作アプリ「えしりとり」\\n配信中！"));
    EXPECT_EQ(game.ok("text HouseAd.YesButtonText"), QStringLiteral("見てみる"));
    EXPECT_EQ(game.ok("text HouseAd.NoButtonText"), QStringLiteral("閉じる"));
    EXPECT_EQ(game.ok("text HouseAd.DebugRemoteText"), QStringLiteral("接続先:Local"));
    EXPECT_EQ(game.send("tap Title.StartButton"), QStringLiteral("error Title.StartButton is covered by HouseAd"));
    game.ok("tap HouseAd.Yes");
    EXPECT_EQ(game.ok("opened"), QStringLiteral("https://oddword.example/apps/eshiritori"));
    EXPECT_EQ(game.ok("screen"), QStringLiteral("Title"));
    game.ok("tap Title.StartButton");

    // One log line per request: the record, then the picture.
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].contains("GET /appinfo?bundle_identifier=example.oddword&os=Unknown&lang=")) << log[0].toStdString();
    EXPECT_TRUE(log[1].contains("GET /appimage/eshiritori -> 200")) << log[1].toStdString();
}

// The display time reaches the disk: a new launch, which reads the settings file anew, shows
// no house ad within the record's five minutes, and shows it again after them.
TEST(HouseAdService, TheDisplayTimeIsSavedForTheNextLaunch)
{
    HouseAdService service(QStringLiteral(ODDWORD_HOUSEADS_SAMPLE));
    LoopbackHttpServer server([&service](const QByteArray& method, const QUrl& url) { return service.answer(method, url); });
    ASSERT_NE(server.listenOnLoopback(), 0);
    QTemporaryDir dir;
    DriveClient game({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--houseads"), server.baseUrl()});
    game.ok("wait");
    ASSERT_EQ(game.ok("screen"), QStringLiteral("Title HouseAd"));
    game.ok("tap HouseAd.No");
    game.ok("clock 240");
    game.ok("restart", 30000);
    game.ok("wait");
    EXPECT_EQ(game.ok("screen"), QStringLiteral("Title"));
    game.ok("clock 120");
    game.ok("restart", 30000);
    game.ok("wait");
    EXPECT_EQ(game.ok("screen"), QStringLiteral("Title HouseAd"));
}

// No save gets through (a folder stands where the settings file goes): the failure dialog is up
// when the house ad arrives, and comes back on top of it when its display time cannot be
// saved either. The keys go to what is on top, never to the house ad below it.
TEST(HouseAdService, UnderTheSaveFailureDialogTheHouseAdTakesNoKeys)
{
    HouseAdService service(QStringLiteral(ODDWORD_HOUSEADS_SAMPLE));
    LoopbackHttpServer server([&service](const QByteArray& method, const QUrl& url) { return service.answer(method, url); });
    ASSERT_NE(server.listenOnLoopback(), 0);
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/settings.ini"));

    DriveClient game({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--houseads"), server.baseUrl()});
    game.ok("wait");
    game.ok("frames 30");
    ASSERT_EQ(game.ok("screen"), QStringLiteral("Title SaveErrorDialog HouseAd"));
    game.ok("key Return");
    EXPECT_EQ(game.ok("screen"), QStringLiteral("Title HouseAd")) << "Return went to the house ad under the dialog";
    EXPECT_EQ(game.ok("opened"), QString());
    // Now the house ad is on top, and has the keys.
    game.ok("frames 30");
    game.ok("key Return");
    EXPECT_EQ(game.ok("screen"), QStringLiteral("Title"));
    EXPECT_EQ(game.ok("opened"), QString());
}

TEST(HouseAdService, WithoutAServiceTheDriverMakesNoRequests)
{
    DriveClient game;
    game.ok("wait");
    EXPECT_EQ(game.ok("screen"), QStringLiteral("Title"));
    EXPECT_EQ(game.ok("text HouseAd.DebugRemoteText"), QStringLiteral("接続先:Local"));
}

namespace {

// A raw client of the server: what it sends, everything it got back, and whether the server
// closed the connection.
struct RawExchange {
    QByteArray received;
    bool closed = false;
};

// Sends `request` (in one piece) and waits until the server closes the connection or
// `until` holds for what has come back (at most a few seconds).
RawExchange exchange(quint16 port, const QByteArray& request, const std::function<bool(const QByteArray&)>& until = {})
{
    RawExchange result;
    QTcpSocket socket;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { result.received += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { result.closed = true; });
    socket.connectToHost(QHostAddress::LocalHost, port);
    socket.write(request);
    QElapsedTimer waited;
    waited.start();
    while (!result.closed && !(until && until(result.received)) && waited.elapsed() < 5000) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    socket.disconnect(); // closing it here is ours, not the server's
    return result;
}

int answers(const QByteArray& received) { return int(received.count("HTTP/1.1 ")); }

} // namespace

TEST(LoopbackHttpServer, BoundsWhatAClientMaySendAndHold)
{
    QStringList log;
    LoopbackHttpServer server([](const QByteArray&, const QUrl& url) { return LoopbackHttpServer::Reply{200, "text/plain", url.path().toUtf8()}; });
    server.onLog = [&log](const QString& line) { log.append(line); };
    ASSERT_NE(server.listenOnLoopback(), 0);
    // One that gives a request a short time to arrive.
    LoopbackHttpServer impatient([](const QByteArray&, const QUrl&) { return LoopbackHttpServer::Reply{}; });
    impatient.limits.requestTimeoutMs = 200;
    ASSERT_NE(impatient.listenOnLoopback(), 0);

    const QByteArray get = "GET /a HTTP/1.1\r\nHost: x\r\n\r\n";
    const struct {
        const char* name;
        QByteArray request;
        const char* status; // the first answer's status line
        bool closed;
    } cases[] = {
        {"a plain request keeps the connection", get, "HTTP/1.1 200", false},
        {"Connection: close is honoured", "GET /a HTTP/1.1\r\nConnection: close\r\n\r\n", "HTTP/1.1 200", true},
        {"HTTP/1.0 closes", "GET /a HTTP/1.0\r\n\r\n", "HTTP/1.1 200", true},
        {"headers too large", "GET /a HTTP/1.1\r\nX-Junk: " + QByteArray(20000, 'j') + "\r\n\r\n", "HTTP/1.1 431", true},
        {"headers that never end", "GET /a HTTP/1.1\r\n" + QByteArray(20000, 'j'), "HTTP/1.1 431", true},
        {"body too large", "POST /a HTTP/1.1\r\nContent-Length: 100000000\r\n\r\n", "HTTP/1.1 413", true},
        {"chunked body", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", "HTTP/1.1 411", true},
        {"a small body is read and dropped", "POST /a HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello" + get, "HTTP/1.1 200", false},
        {"not HTTP", "hello\r\n\r\n", "HTTP/1.1 400", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool pipelined = QByteArray(c.name).contains("dropped");
        const RawExchange r = exchange(server.port(), c.request, [&](const QByteArray& got) { return answers(got) >= (pipelined ? 2 : 1) && !c.closed; });
        EXPECT_TRUE(r.received.startsWith(c.status)) << r.received.left(80).toStdString();
        EXPECT_EQ(r.closed, c.closed);
    }

    // A connection that says nothing is closed; half a request is answered and closed.
    const RawExchange idle = exchange(impatient.port(), {});
    EXPECT_TRUE(idle.closed);
    EXPECT_TRUE(idle.received.isEmpty());
    const RawExchange half = exchange(impatient.port(), "GET /a HTTP/1.1\r\nHost:");
    EXPECT_TRUE(half.closed);
    EXPECT_TRUE(half.received.startsWith("HTTP/1.1 408")) << half.received.left(80).toStdString();

    // Two requests on one connection are both answered.
    const RawExchange two = exchange(server.port(), get + get, [](const QByteArray& got) { return answers(got) == 2; });
    EXPECT_EQ(answers(two.received), 2);

    // A long request target is cut short in the log.
    log.clear();
    exchange(server.port(), "GET /" + QByteArray(6000, 'u') + " HTTP/1.1\r\nConnection: close\r\n\r\n");
    ASSERT_EQ(log.size(), 1);
    EXPECT_LT(log[0].size(), 300) << log[0].size();
    EXPECT_TRUE(log[0].contains("/uuuu")) << log[0].left(100).toStdString();
}

// A request whose length or headers another reader of the same bytes (a proxy, a cache)
// would take differently is refused, and what follows it on the connection is never
// answered as a request of its own.
TEST(LoopbackHttpServer, RefusesARequestThatCouldBeReadTwoWays)
{
    LoopbackHttpServer server([](const QByteArray&, const QUrl& url) { return LoopbackHttpServer::Reply{200, "text/plain", url.path().toUtf8()}; });
    ASSERT_NE(server.listenOnLoopback(), 0);
    const QByteArray next = "GET /smuggled HTTP/1.1\r\n\r\n";
    const struct {
        const char* name;
        QByteArray request;
    } cases[] = {
        {"two lengths that differ", "GET /a HTTP/1.1\r\nContent-Length: 0\r\nContent-Length: 26\r\n\r\n" + next},
        {"a length with a sign", "GET /a HTTP/1.1\r\nContent-Length: +0\r\n\r\n" + next},
        {"a folded header line", "GET /a HTTP/1.1\r\nX-A: b\r\n Content-Length: 26\r\n\r\n" + next},
        {"a space before the colon", "GET /a HTTP/1.1\r\nContent-Length : 26\r\n\r\n" + next},
        {"a bare LF between headers", "GET /a HTTP/1.1\r\nX-A: b\nContent-Length: 26\r\n\r\n" + next},
        {"a bare CR between headers", "GET /a HTTP/1.1\r\nX-A: b\rContent-Length: 26\r\n\r\n" + next},
        {"lines ended by LF alone", "GET /a HTTP/1.1\nHost: x\n\n"},
        {"a NUL in a header", QByteArrayLiteral("GET /a HTTP/1.1\r\nX-A: b\0c\r\n\r\n") + next},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RawExchange r = exchange(server.port(), c.request);
        EXPECT_TRUE(r.received.startsWith("HTTP/1.1 400")) << r.received.left(80).toStdString();
        EXPECT_TRUE(r.closed);
        EXPECT_EQ(answers(r.received), 1);
    }
    // The same length twice is one length.
    const RawExchange same = exchange(server.port(), "GET /a HTTP/1.1\r\nContent-Length: 0\r\nContent-Length: 0\r\n\r\n" + next,
                                      [](const QByteArray& got) { return answers(got) == 2; });
    EXPECT_EQ(answers(same.received), 2);
    EXPECT_TRUE(same.received.endsWith("/smuggled")) << same.received.right(40).toStdString();
}

// Connections that only wait, idle between requests or slow to send one, do not keep out
// the next client once they fill the server.
TEST(LoopbackHttpServer, ConnectionsThatOnlyWaitGiveWayToANewClient)
{
    LoopbackHttpServer server([](const QByteArray&, const QUrl& url) { return LoopbackHttpServer::Reply{200, "text/plain", url.path().toUtf8()}; });
    server.limits.maxConnections = 4;
    ASSERT_NE(server.listenOnLoopback(), 0);
    // Until the server has as many connections open as `count`, and a moment more.
    auto settleAt = [&server](int count) {
        QElapsedTimer waited;
        waited.start();
        for (int quiet = 0; quiet < 10 && waited.elapsed() < 5000;) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
            quiet = server.openConnections() == count ? quiet + 1 : 0;
        }
    };
    for (const QByteArray& hold : {QByteArray("GET /a HTTP/1.1\r\n\r\n"), QByteArray("GET /a HTTP/1.1\r\nHost:")}) {
        SCOPED_TRACE(hold.toStdString());
        settleAt(0);
        std::vector<std::unique_ptr<QTcpSocket>> holders;
        // One after another, so that each has waited longer than the next.
        for (int i = 0; i < server.limits.maxConnections; ++i) {
            holders.push_back(std::make_unique<QTcpSocket>());
            holders.back()->connectToHost(QHostAddress::LocalHost, server.port());
            holders.back()->write(hold);
            settleAt(i + 1);
        }
        ASSERT_EQ(server.openConnections(), server.limits.maxConnections);
        const RawExchange next = exchange(server.port(), "GET /next HTTP/1.1\r\nConnection: close\r\n\r\n");
        EXPECT_TRUE(next.received.startsWith("HTTP/1.1 200")) << next.received.left(80).toStdString();
        EXPECT_LE(server.openConnections(), server.limits.maxConnections);
        // The one that has waited longest gave way, and only it.
        QElapsedTimer waited;
        waited.start();
        while (holders.front()->state() == QAbstractSocket::ConnectedState && waited.elapsed() < 5000) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
        EXPECT_NE(holders.front()->state(), QAbstractSocket::ConnectedState) << "the oldest holder still holds its connection";
        for (size_t i = 1; i < holders.size(); ++i) EXPECT_EQ(holders[i]->state(), QAbstractSocket::ConnectedState) << "holder " << i;
    }
}

// A client that sends request after request and reads none of the answers makes the server
// hold only a little of them; the rest waits until it reads. The next client is served.
TEST(LoopbackHttpServer, AClientThatReadsNoAnswerIsNotAnsweredAhead)
{
    const QByteArray answer(100 * 1024, 'a');
    LoopbackHttpServer server([&answer](const QByteArray&, const QUrl&) { return LoopbackHttpServer::Reply{200, "text/plain", answer}; });
    ASSERT_NE(server.listenOnLoopback(), 0);
    QTcpSocket greedy;
    greedy.setReadBufferSize(1); // takes nothing from the network
    greedy.connectToHost(QHostAddress::LocalHost, server.port());
    QByteArray requests;
    for (int i = 0; i < 300; ++i) requests += "GET /a HTTP/1.1\r\n\r\n";
    greedy.write(requests);
    qint64 mostQueued = 0;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 1000) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
        mostQueued = std::max(mostQueued, server.queuedAnswerBytes());
    }
    EXPECT_LT(server.requestCount(), 300);
    EXPECT_LT(mostQueued, 2 * answer.size() + 64 * 1024);
    const RawExchange next = exchange(server.port(), "GET /next HTTP/1.1\r\nConnection: close\r\n\r\n");
    EXPECT_TRUE(next.received.startsWith("HTTP/1.1 200")) << next.received.left(80).toStdString();
}

// Every request reads its files whole: one too large to be a record or a picture for the
// game is not read.
TEST(HouseAdService, LeavesFilesTooLargeForTheGameUnread)
{
    QTemporaryDir dir;
    writeFile(dir.path() + "/images/big.png", QByteArray(HouseAdService::PictureMaxBytes + 1, 'p'));
    writeFile(dir.path() + "/records/a.json", R"({"appinfo":{"title":")" + QByteArray(HouseAdService::RecordFileMaxBytes, 't') + R"("}})");
    writeFile(dir.path() + "/records/b.json", R"({"appinfo":{"title":"small"}})");
    // A valid record whose file is padded past the limit (spaces JSON ignores) is skipped
    // for its size alone.
    writeFile(dir.path() + "/records/0.json", R"({"appinfo":{"title":"padded"}})" + QByteArray(HouseAdService::RecordFileMaxBytes, ' '));
    ASSERT_EQ(QJsonDocument::fromJson(R"({"appinfo":{"title":"padded"}})" + QByteArray(HouseAdService::RecordFileMaxBytes, ' ')).object().size(), 1);
    const HouseAdService service(dir.path());
    const auto picture = service.answer("GET", QUrl("/appimage/big"));
    EXPECT_EQ(picture.status, 500);
    EXPECT_LT(picture.body.size(), 100);
    EXPECT_TRUE(titleOf(service.answer("GET", appInfo("me", "iOS", "Japanese"))) == QStringLiteral("small"));
}

// The scripts that start the service tell it from another program on the port by this.
TEST(HouseAdService, AnswersItsHealthRequest)
{
    const HouseAdService service(QStringLiteral(ODDWORD_HOUSEADS_SAMPLE));
    const auto reply = service.answer("GET", QUrl("/health"));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(QJsonDocument::fromJson(reply.body).object(), (QJsonObject{{"service", "oddword-houseads"}}));
}
