// The house-ad client against servers that misbehave: answers that never end or come a byte
// at a time, answers that arrive after the players have left the title, redirects to another
// host, pictures far larger than the dialog. None of them may cost the game more than a
// bounded fetch, or cover anything but the title.
#include <QPainter>

#include "DriveClient.h"
#include "HostileHttpServer.h"
#include "HouseAdFixture.h"
#include "screens/ui/WrapLabel.h"

namespace {

using Script = HostileHttpServer::Script;

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class HostileHouseAdTest : public HouseAdTest {
protected:
    void SetUp() override
    {
        HouseAdTest::SetUp();
        freshServer();
    }

    // A new hostile server that answers like the good one until a test gives it a script.
    void freshServer()
    {
        hostile = std::make_unique<HostileHttpServer>();
        hostile->on("/appinfo", HostileHttpServer::answer(200, "application/json", QJsonDocument(record).toJson()));
        hostile->on("/appimage/pic", HostileHttpServer::answer(200, "image/png", picture));
        AppConfig::get().houseAdsLocalBase = hostile->base();
    }

    // The scene comes up and its first frames run, but nothing waits for the answers.
    void launchWithoutWaiting()
    {
        e().loadSceneNow(QStringLiteral("HouseAdTestScene"));
        frames(2);
    }

    QWidget* title() const { return root()->findChild<QWidget*>(QStringLiteral("Title")); }

    std::unique_ptr<HostileHttpServer> hostile;
};

TEST_F(HostileHouseAdTest, OversizedAnswersAreCutOffAndShowNothing)
{
    // Only the size limits can end these in time: the deadline is far away.
    AppConfig::get().houseAdsFetchDeadlineMs = 60000;
    const struct {
        const char* name;
        const char* path;
        std::function<Script(HostileHttpServer&)> script;
    } cases[] = {
        {"endless record", "/appinfo", [](HostileHttpServer& s) { return s.endless("application/json"); }},
        {"record announced as 100 MB", "/appinfo", [](HostileHttpServer& s) { return s.drip("application/json", 100, 100 << 20); }},
        {"endless picture", "/appimage/pic", [](HostileHttpServer& s) { return s.endless("image/png"); }},
        {"picture of 5 MB", "/appimage/pic",
         [](HostileHttpServer&) { return HostileHttpServer::answer(200, "image/png", QByteArray(5 << 20, 'p')); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings = {};
        freshServer();
        hostile->on(c.path, c.script(*hostile));
        relaunch(0);
        EXPECT_FALSE(houseAdShown());
        EXPECT_FALSE(displayTimeStored());
        // The transfer was cut off near the limit, not read on.
        EXPECT_LT(hostile->bodyBytesSent(), qint64(64) << 20);
    }
}

TEST_F(HostileHouseAdTest, OneDeadlineEndsTheWholeFetch)
{
    AppConfig::get().houseAdsFetchDeadlineMs = 600;
    for (const char* path : {"/appinfo", "/appimage/pic"}) {
        SCOPED_TRACE(path);
        settings = {};
        freshServer();
        // A byte every 50 ms never lets the transfer stall, so no idle time-out ends it.
        hostile->on(path, hostile->drip(path == QStringLiteral("/appinfo") ? "application/json" : "image/png", 50));
        relaunch(0);
        EXPECT_FALSE(houseAdShown());
        EXPECT_FALSE(displayTimeStored());
        EXPECT_EQ(web.inFlight(), 0);
    }
}

TEST_F(HostileHouseAdTest, AnAnswerThatArrivesOffTheTitleIsDroppedForTheLaunch)
{
    for (const char* path : {"/appinfo", "/appimage/pic"}) {
        SCOPED_TRACE(path);
        settings = {};
        freshServer();
        hostile->on(path, hostile->heldBack(path == QStringLiteral("/appinfo")
                                                ? HostileHttpServer::answer(200, "application/json", QJsonDocument(record).toJson())
                                                : HostileHttpServer::answer(200, "image/png", picture)));
        engine.reset();
        engine = std::make_unique<engine::Engine>(clock, services, &screen);
        launchWithoutWaiting();
        // Until the held request has reached the server.
        QElapsedTimer waited;
        waited.start();
        while (!hostile->requests().join(' ').contains(QString::fromLatin1(path)) && waited.elapsed() < 5000) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
            frames(1);
        }
        ASSERT_TRUE(hostile->requests().join(' ').contains(QString::fromLatin1(path)));
        // The players start a game; then the answer comes.
        engine::setActive(title(), false);
        hostile->release();
        settle();
        EXPECT_FALSE(houseAdShown());
        EXPECT_FALSE(engine::isActiveInHierarchy(houseAd()._touchGuardPanel));
        EXPECT_FALSE(displayTimeStored());
        // Back on the title later in the same launch, it stays away.
        engine::setActive(title(), true);
        settle();
        EXPECT_FALSE(houseAdShown());
        // A record that came late asked for no picture.
        EXPECT_EQ(hostile->requests().filter("/appimage/").size(), path == QStringLiteral("/appimage/pic") ? 1 : 0);
    }
}

TEST_F(HostileHouseAdTest, RedirectsAreFollowedOnlyWithinTheService)
{
    const struct {
        const char* name;
        const char* path;
        const char* to; // %1: the port
        bool shown;
    } cases[] = {
        {"record to another host", "/appinfo", "http://localhost:%1/other/appinfo", false},
        {"picture to another host", "/appimage/pic", "http://localhost:%1/other/pic", false},
        {"record within the service", "/appinfo", "/other/appinfo", true},
        {"picture within the service", "/appimage/pic", "http://127.0.0.1:%1/other/pic", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings = {};
        freshServer();
        hostile->on("/other/appinfo", HostileHttpServer::answer(200, "application/json", QJsonDocument(record).toJson()));
        hostile->on("/other/pic", HostileHttpServer::answer(200, "image/png", picture));
        hostile->on(c.path, HostileHttpServer::redirect(QString::fromLatin1(c.to).arg(hostile->port()).toLatin1()));
        relaunch(0);
        EXPECT_EQ(houseAdShown(), c.shown);
        EXPECT_EQ(displayTimeStored(), c.shown);
        // Another host is never even asked.
        EXPECT_FALSE(hostile->requests().join(' ').contains("localhost")) << hostile->requests().join(' ').toStdString();
    }
}

TEST(WebRequestRedirects, StayWithTheBasesHostAndScheme)
{
    const struct {
        const char* base;
        const char* to;
        bool allowed;
    } cases[] = {
        {"https://ads.example/", "https://ads.example/v2/appinfo", true},
        {"https://ads.example/", "https://ADS.example:443/x", true},
        {"http://ads.example:3000/", "http://ads.example:3000/x", true},
        {"http://ads.example/", "https://ads.example/x", true},         // an upgrade
        {"http://ads.example:3000/", "https://ads.example:3000/x", true}, // an upgrade on its own port
        {"https://ads.example/", "http://ads.example/x", false},        // a downgrade
        {"https://ads.example/", "https://evil.example/x", false},
        {"https://ads.example/", "https://ads.example.evil.example/x", false},
        {"https://ads.example/", "https://ads.example:8443/x", false},
        {"http://ads.example:3000/", "http://ads.example:3001/x", false},
        {"https://ads.example/", "https://user@ads.example/x", false},
        {"https://ads.example/", "ftp://ads.example/x", false},
        {"https://ads.example/", "file:///etc/passwd", false},
        {"", "https://ads.example/x", false}, // no base: no redirect
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::redirectAllowed(QUrl(c.base), QUrl(c.to)), c.allowed) << c.base << " -> " << c.to;
}

TEST_F(HostileHouseAdTest, AHugePictureIsKeptOnlyAsLargeAsItIsShownAndFreedOnClose)
{
    // Both are decoded straight to a small size, never held whole.
    const struct {
        const char* format;
        QSize size;
    } cases[] = {{"PNG", {2800, 2800}}, {"JPEG", {4000, 3000}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        settings = {};
        freshServer();
        QImage huge(c.size, QImage::Format_RGB32);
        huge.fill(Qt::gray);
        QByteArray file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        huge.save(&buffer, c.format);
        hostile->on("/appimage/pic", HostileHttpServer::answer(200, "image/png", file));
        relaunch(0);
        ASSERT_TRUE(houseAdShown());
        const QWidget* shown = houseAd()._image;
        const QSize box = (QSizeF(shown->maximumSize()) * shown->devicePixelRatioF()).toSize();
        const QSize kept = houseAd()._image->picture().size();
        EXPECT_TRUE(box.width() < 1000 && box.height() < 1000) << box.width() << "x" << box.height();
        EXPECT_LE(kept.width(), box.width());
        EXPECT_LE(kept.height(), box.height());
        EXPECT_GE(kept.width(), box.width() - 1); // shown sharp: not smaller than the box either
        houseAd()._noButton->click();
        EXPECT_TRUE(houseAd()._image->picture().isNull());
    }
}

// A few kilobytes of PNG that claim a picture of 25 million pixels are refused before they are
// decoded.
TEST_F(HostileHouseAdTest, APictureBombIsRefused)
{
    QImage bomb(5000, 5000, QImage::Format_Grayscale8);
    bomb.fill(Qt::gray);
    const QByteArray file = png(bomb);
    ASSERT_LT(file.size(), 100 * 1024);
    hostile->on("/appimage/pic", HostileHttpServer::answer(200, "image/png", file));
    launch();
    EXPECT_FALSE(houseAdShown());
    EXPECT_FALSE(displayTimeStored());
}

TEST_F(HouseAdTest, LongTextsAreShortenedWholeCharactersAtATime)
{
    QString title = QString(58, QLatin1Char('a')) + QStringLiteral("😀😀😀") + QString(20000, QLatin1Char('b'));
    record["title"] = title; // over the record's size limit: not shown at all
    launch();
    EXPECT_FALSE(houseAdShown());

    record["title"] = title.left(2000);
    QString description;
    for (int i = 0; i < 30; ++i) description += QStringLiteral("line %1\\n").arg(i);
    record["description"] = description;
    record["yes_button_text"] = QString(100, QLatin1Char('y'));
    settings = {};
    relaunch(0);
    ASSERT_TRUE(houseAdShown());
    const QString shownTitle = houseAd()._titleText->text();
    // Cut before the character that would not fit whole (an emoji is two UTF-16 units).
    EXPECT_EQ(shownTitle, QString(58, QLatin1Char('a')) + QChar(0x2026));
    EXPECT_LE(shownTitle.size(), HttpClient::TitleMaxChars);
    const QString shownDescription = houseAd()._descriptionText->text();
    EXPECT_EQ(shownDescription.count(QLatin1Char('\n')), HttpClient::DescriptionMaxLines - 1);
    EXPECT_TRUE(shownDescription.endsWith(QChar(0x2026)));
    EXPECT_LE(qobject_cast<QAbstractButton*>(houseAd()._yesButtonText.data())->text().size(), HttpClient::ButtonTextMaxChars);
}

TEST_F(HouseAdTest, LatinTextsWrapInsteadOfRunningPastTheEdges)
{
    record["title"] = "New word game for everyone at your party";
    record["description"] = "Supercalifragilisticexpialidocious-and-then-some-more\\nshort";
    screen.resize(300, 640); // a narrow phone
    screen.show();
    launch();
    ASSERT_TRUE(houseAdShown());
    QCoreApplication::processEvents();
    for (QLabel* label : {houseAd()._titleText.data(), houseAd()._descriptionText.data()}) {
        SCOPED_TRACE(label->objectName().toStdString());
        ASSERT_LT(label->width(), QFontMetrics(label->font()).horizontalAdvance(label->text()));
        QImage ink(label->size(), QImage::Format_ARGB32_Premultiplied);
        ink.fill(Qt::transparent);
        label->render(&ink, QPoint(), QRegion(), QWidget::RenderFlags());
        // No ink in the outermost columns (text cut at an edge would touch them), and the
        // text spread over more than one line.
        int top = ink.height(), bottom = -1, atEdge = 0;
        for (int y = 0; y < ink.height(); ++y)
            for (int x = 0; x < ink.width(); ++x)
                if (qAlpha(ink.pixel(x, y)) > 0) {
                    if (x == 0 || x == ink.width() - 1) ++atEdge;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_EQ(atEdge, 0);
        EXPECT_GT(bottom - top, QFontMetrics(label->font()).height() * 3 / 2);
    }
    // The label breaks at spaces, and inside a word only when the word alone is too wide.
    auto* title = qobject_cast<ui::WrapLabel*>(houseAd()._titleText.data());
    ASSERT_TRUE(title);
    const QStringList lines = title->lines(title->width());
    EXPECT_GT(lines.size(), 1);
    EXPECT_EQ(lines.join(' '), QStringLiteral("New word game for everyone at your party"));
    EXPECT_EQ(title->lines(4000), QStringList{QStringLiteral("New word game for everyone at your party")});
}

TEST_F(HouseAdTest, ABaseAddressWithoutItsFinalSlashServesAsWell)
{
    QString base = server->baseUrl();
    base.chop(1);
    AppConfig::get().houseAdsLocalBase = base;
    launch();
    EXPECT_TRUE(houseAdShown());
    EXPECT_EQ(requests, (QStringList{"/appinfo?bundle_identifier=example.oddword&os=Unknown&lang=Japanese", "/appimage/pic"}));
}

// End to end: the answer comes while a player looks at their word, and the house ad does not
// cover it.
TEST(DriveHouseAd, ALateAnswerDoesNotCoverTheGame)
{
    HostileHttpServer hostile;
    const QJsonObject record{{"title", "新作"}, {"description", "説明"}, {"imageid", "pic"}, {"is_open", "1"}, {"start_show_launch_count", "1"}};
    QImage picture(32, 18, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    hostile.on("/appinfo", hostile.heldBack(HostileHttpServer::answer(200, "application/json", QJsonDocument(record).toJson())));
    hostile.on("/appimage/pic", HostileHttpServer::answer(200, "image/png", png(picture)));

    DriveClient game({QStringLiteral("--houseads"), hostile.base()});
    EXPECT_EQ(game.ok("screen"), QStringLiteral("Title"));
    game.ok("tap Title.StartButton");
    game.ok("tap GameSettings.SettingCompleteButton");
    game.ok("tap ShowTheme.ShowButton");
    for (int i = 0; i < 500 && hostile.requests().isEmpty(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(hostile.requests().size(), 1);
    hostile.release();
    game.ok("wait");
    EXPECT_EQ(game.ok("screen"), QStringLiteral("ShowTheme"));
    game.ok("tap ShowTheme.LearnButton");
    EXPECT_EQ(hostile.requests().size(), 1); // no picture asked for
}
