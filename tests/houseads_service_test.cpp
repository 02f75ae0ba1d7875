// The local house-ad service (tools/houseads-server): which record it sends, which pictures it
// serves, and the shipped sample shown by the game through the test driver.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DriveClient.h"
#include "HouseAdService.h"
#include "LoopbackHttpServer.h"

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
    const HouseAdService service(dir.path());

    const auto pic = service.answer("GET", QUrl("/appimage/pic"));
    EXPECT_EQ(pic.status, 200);
    EXPECT_EQ(pic.body, QByteArray("PNGDATA"));
    EXPECT_EQ(pic.contentType, QByteArray("image/png"));
    EXPECT_EQ(service.answer("GET", QUrl("/appimage/pic.png")).status, 200);
    for (const char* path : {"/appimage/notes", "/appimage/notes.txt", "/appimage/..%2Fsecret", "/appimage/%2E%2E", "/appimage/a/b",
                             "/appimage/", "/appimage/missing"})
        EXPECT_EQ(service.answer("GET", QUrl::fromEncoded(path)).status, 404) << path;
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

TEST(HouseAdService, WithoutAServiceTheDriverMakesNoRequests)
{
    DriveClient game;
    game.ok("wait");
    EXPECT_EQ(game.ok("screen"), QStringLiteral("Title"));
    EXPECT_EQ(game.ok("text HouseAd.DebugRemoteText"), QStringLiteral("接続先:Local"));
}

// The scripts that start the service tell it from another program on the port by this.
TEST(HouseAdService, AnswersItsHealthRequest)
{
    const HouseAdService service(QStringLiteral(ODDWORD_HOUSEADS_SAMPLE));
    const auto reply = service.answer("GET", QUrl("/health"));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(QJsonDocument::fromJson(reply.body).object(), (QJsonObject{{"service", "oddword-houseads"}}));
}
