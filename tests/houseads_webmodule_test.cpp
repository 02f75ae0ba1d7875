// The web requests' late start: the libcurl client is a module the program opens at the
// first request (or, in the window, after the first picture), and a module that does not
// load means no house ad, the requests ending as connection errors.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "LoopbackHttpServer.h"
#include "platform/common/WebModule.h"

namespace {

// A client that starts nothing: it keeps what it is given.
struct KeepingClient final : platform::WebClient {
    QList<std::shared_ptr<platform::WebRequest>> started;
    // The limits and the flag are ignored and no request is ever ended, so inFlight() counts
    // everything handed over and never falls.
    void get(const std::shared_ptr<platform::WebRequest>& request, const platform::WebLimits&, bool) override { started.append(request); }
    int inFlight() const override { return int(started.size()); }
};

// Runs the event loop in turns of up to 10 ms until done() holds or the time is up. A timeout is
// not reported, so the caller has to check the outcome itself afterwards.
void spinUntil(const std::function<bool()>& done, int ms = 5000)
{
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

TEST(WebModule, OpensAtTheFirstRequestOrAtTheReleaseWhenHeld)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "not held");
        int opened = 0;
        KeepingClient* client = nullptr;
        // The opener runs inside web and writes to opened and client by reference, so both are
        // declared before web and outlive it.
        platform::LateWebRequests web([&] {
            ++opened;
            auto made = std::make_unique<KeepingClient>();
            // Ownership leaves with the returned pointer. The raw one is kept only to look inside
            // the client while web holds it.
            client = made.get();
            return made;
        });
        if (held) web.hold();
        EXPECT_EQ(opened, 0) << "nothing opened before a request";
        auto first = web.getText(QUrl(QStringLiteral("http://127.0.0.1:1/a")));
        auto second = web.getImage(QUrl(QStringLiteral("http://127.0.0.1:1/b")));
        // Two in both passes: when held, requests still waiting for a client have to count as in
        // flight too.
        EXPECT_EQ(web.inFlight(), 2);
        if (held) {
            EXPECT_EQ(opened, 0) << "held: the module waits for the release";
            web.release();
        }
        EXPECT_EQ(opened, 1);
        ASSERT_NE(client, nullptr);
        // Compares the pointers, so the client must receive the very requests the caller holds, in
        // the order they were made, even when they had to wait.
        EXPECT_EQ(client->started, (QList<std::shared_ptr<platform::WebRequest>>{first, second}));
        web.getText(QUrl(QStringLiteral("http://127.0.0.1:1/c")));
        EXPECT_EQ(opened, 1) << "opened once";
        EXPECT_EQ(client->started.size(), 3);
    }
}

TEST(WebModule, WithoutALoadableModuleEveryRequestEndsAsAConnectionError)
{
    // Only the names and their order are compared, so the directory need not exist: beside the
    // program first, then under lib next to bin.
    EXPECT_EQ(platform::webModuleCandidates(QStringLiteral("/opt/game/bin")),
              (QStringList{QStringLiteral("/opt/game/bin/oddword-curl-web.so"), QStringLiteral("/opt/game/lib/oddword/modules/oddword-curl-web.so")}));
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("oddword-curl-web.so"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and can be read, so this case fails at loading and not at finding the file.
    file.write("not a library");
    file.close();
    // In turn: no candidate at all, a path with no file, and a file that is no library.
    const QStringList cases[] = {{}, {dir.filePath(QStringLiteral("missing.so"))}, {broken}};
    for (const QStringList& modules : cases) {
        SCOPED_TRACE(modules.join(' ').toStdString());
        EXPECT_EQ(platform::openWebClientFrom(modules), nullptr);
        platform::LateWebRequests web([&] { return platform::openWebClientFrom(modules); });
        int finished = 0;
        // Connected before the first request, so its ending cannot be missed.
        QObject::connect(&web, &platform::WebRequests::finished, [&] { ++finished; });
        auto request = web.getText(QUrl(QStringLiteral("http://127.0.0.1:1/appinfo")));
        EXPECT_FALSE(request->isDone()) << "reported from the event loop, as every outcome is";
        spinUntil([&] { return finished > 0; });
        EXPECT_EQ(request->result(), platform::WebRequest::Result::ConnectionError);
        EXPECT_EQ(web.inFlight(), 0);
        // Asked once the opening has already failed: this request must end as well, not wait for a
        // client that never comes. The wait is on the request itself, since finished is already
        // above zero.
        auto later = web.getText(QUrl(QStringLiteral("http://127.0.0.1:1/appinfo")));
        spinUntil([&] { return later->isDone(); });
        EXPECT_EQ(later->result(), platform::WebRequest::Result::ConnectionError);
    }
}

// The module the build makes, opened as the program opens it, fetches over loopback.
TEST(WebModule, TheBuiltModuleFetchesTextAndPictures)
{
    LoopbackHttpServer server([](const QByteArray&, const QUrl& url) {
        if (url.path() == QLatin1String("/pic")) {
            // The smallest PNG there is: one transparent pixel.
            return LoopbackHttpServer::Reply{200, "image/png", QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==")};
        }
        return LoopbackHttpServer::Reply{200, "application/json", "{\"title\":\"x\"}"};
    });
    // Must come before baseUrl() is used below; a result of 0 counts as failure to listen.
    ASSERT_NE(server.listenOnLoopback(), 0);
    platform::LateWebRequests web; // the module beside this program, as beside the game's
    auto text = web.getText(QUrl(server.baseUrl() + QStringLiteral("appinfo")));
    auto picture = web.getImage(QUrl(server.baseUrl() + QStringLiteral("pic")));
    // Stops the test here, so a module that did not open is named as the cause and the wait below
    // is not spent on it.
    ASSERT_NE(web.client(), nullptr) << "the module did not open";
    // Both requests are under way together and may end in either order, so the wait is for the two
    // of them.
    spinUntil([&] { return text->isDone() && picture->isDone(); });
    EXPECT_TRUE(text->succeeded()) << text->error().toStdString();
    EXPECT_EQ(text->text(), QStringLiteral("{\"title\":\"x\"}"));
    EXPECT_TRUE(picture->succeeded()) << picture->error().toStdString();
    EXPECT_EQ(picture->image().size(), QSize(1, 1));
}
