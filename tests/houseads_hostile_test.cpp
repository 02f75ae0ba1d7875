// The house-ad client against servers that misbehave: answers that never end or come a byte
// at a time, answers that arrive after the players have left the title, redirects to another
// host, pictures far larger than the dialog. None of them may cost the game more than a
// bounded fetch, or cover anything but the title.
#include <QImageWriter>
#include <QMouseEvent>
#include <QPainter>
#include <ctime>
#include <sys/resource.h>

#include "DriveClient.h"
#include "HostileHttpServer.h"
#include "HouseAdFixture.h"
#include "screens/ui/Image.h"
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

QByteArray jpeg(const QImage& image, bool progressive)
{
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return file;
}

// A 4096 x 4096 grey progressive JPEG whose first AC scan comes `repeats` times more: every
// copy is 33 bytes, and every copy makes the decoder visit all 262,144 blocks again (about
// a millisecond each). It decodes to a plain picture in the end.
QByteArray scanBomb(int repeats)
{
    QImage grey(4096, 4096, QImage::Format_Grayscale8);
    grey.fill(128);
    QByteArray file = jpeg(grey, true);
    // Walk the segments to the first scan of AC coefficients (its spectral start above 0).
    const auto* p = reinterpret_cast<const uchar*>(file.constData());
    for (qsizetype i = 2; i + 9 < file.size();) {
        const int length = (p[i + 2] << 8) | p[i + 3];
        qsizetype end = i + 2 + length;
        if (p[i + 1] != 0xDA) {
            i = end;
            continue;
        }
        while (end + 1 < file.size() && !(p[end] == 0xFF && p[end + 1] != 0 && (p[end + 1] < 0xD0 || p[end + 1] > 0xD7))) ++end;
        const int components = p[i + 4];
        if (p[i + 5 + 2 * components] > 0) {
            const QByteArray scan = file.mid(i, end - i);
            return file.left(end) + scan.repeated(repeats) + file.mid(end);
        }
        i = end;
    }
    ADD_FAILURE() << "no AC scan in the progressive JPEG";
    return file;
}

// CPU time of the whole process, and of the calling thread alone, in seconds.
double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Resident memory of the process in bytes.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * 4096;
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

    // Runs the event loop and the frames for `ms` of real time, or until `done` holds.
    void spin(int ms, const std::function<bool()>& done = [] { return false; })
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms && !done()) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
            frames(1);
        }
    }

    // After a fetch has ended at its deadline: its worker lets go, and then the process spends
    // next to no CPU, holds no more memory and keeps no connection open over a second of
    // doing nothing. (CPU time over a window, not the time anything took: a loaded machine
    // slows a test down but does not give an idle process CPU time.)
    void expectTheFetchCostsNothingMore()
    {
        spin(5000, [this] { return fetch.workers() == 0; });
        EXPECT_EQ(fetch.workers(), 0) << "a worker still runs after its deadline";
        spin(200);
        const double cpuBefore = processCpuSeconds();
        const qint64 memoryBefore = residentBytes();
        const qint64 sentBefore = hostile->bodyBytesSent();
        spin(1000);
        EXPECT_LT(processCpuSeconds() - cpuBefore, 0.2);
        EXPECT_LT(residentBytes() - memoryBefore, qint64(4) << 20);
        EXPECT_EQ(hostile->bodyBytesSent(), sentBefore) << "the server is still being read";
        EXPECT_EQ(hostile->openConnections(), 0);
    }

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

// A progressive JPEG of thousands of scans, each a few bytes, would take seconds to minutes to
// decode: it is refused before decoding.
TEST_F(HostileHouseAdTest, APictureOfThousandsOfScansIsRefusedUndecoded)
{
    // Only the refusal can end this in time: the deadline is far away.
    AppConfig::get().houseAdsFetchDeadlineMs = 60000;
    const QByteArray bomb = scanBomb(5000);
    ASSERT_EQ(platform::jpegScanCount(bomb), platform::jpegScanCount(scanBomb(0)) + 5000);
    hostile->on("/appimage/pic", HostileHttpServer::answer(200, "image/jpeg", bomb));
    const double cpuBefore = processCpuSeconds();
    launch();
    EXPECT_FALSE(houseAdShown());
    EXPECT_FALSE(displayTimeStored());
    EXPECT_EQ(hostile->requests().filter("/appimage/").size(), 1);
    EXPECT_LT(processCpuSeconds() - cpuBefore, 2.0) << "decoded instead of refused";
}

TEST(JpegScans, AreCountedFromTheSegmentsAlone)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    EXPECT_EQ(platform::jpegScanCount(jpeg(picture, false)), 1);
    const int progressive = platform::jpegScanCount(jpeg(picture, true));
    EXPECT_GE(progressive, 5);
    EXPECT_LE(progressive, 15);
    EXPECT_EQ(platform::jpegScanCount(png(picture)), -1);
    EXPECT_EQ(platform::jpegScanCount(jpeg(picture, true).left(200)), 0); // cut before its first scan
}

// Were the scan limit not there, a slow picture is still decoded away from the screens and
// given up at the deadline: the title answers a click while it decodes, the main thread does
// none of the work, and once the deadline has passed the decode costs nothing more.
TEST_F(HostileHouseAdTest, ASlowPictureDecodesOffTheMainThreadAndStopsAtTheDeadline)
{
    fetch.pictureMaxScans = 1 << 30;
    AppConfig::get().houseAdsFetchDeadlineMs = 3000;
    hostile->on("/appimage/pic", HostileHttpServer::answer(200, "image/jpeg", scanBomb(20000))); // some 20 s of decoding
    screen.show();
    const double mainBefore = threadCpuSeconds();
    launchWithoutWaiting();
    spin(5000, [this] { return hostile->requests().filter("/appimage/").size() == 1; });
    spin(300);
    ASSERT_GT(web.inFlight(), 0) << "the picture was not still decoding";
    // A player taps a button of the title.
    auto* button = title()->findChild<QAbstractButton*>();
    ASSERT_TRUE(button);
    frames(30); // past the guard on controls that have just appeared
    const QPointF centre = QRectF(button->rect()).center();
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, centre, button->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, centre, button->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    spin(5000, [this] { return !browser.opened.isEmpty() || web.inFlight() == 0; });
    EXPECT_EQ(browser.opened.size(), 1);
    EXPECT_GT(web.inFlight(), 0) << "the tap was answered only after the decode";
    spin(5000, [this] { return web.inFlight() == 0; });
    EXPECT_FALSE(houseAdShown());
    EXPECT_FALSE(displayTimeStored());
    EXPECT_LT(threadCpuSeconds() - mainBefore, 1.0) << "the main thread decoded";
    expectTheFetchCostsNothingMore();
}

// A header that never ends: cut off once it is longer than any real one, whether it comes
// as fast as it is taken or a line at a time until the deadline.
TEST_F(HostileHouseAdTest, AHeaderWithoutEndIsCutOff)
{
    const struct {
        const char* name;
        const char* path;
        int everyMs;
        int deadlineMs;
    } cases[] = {
        {"record, as fast as taken", "/appinfo", 0, 60000},
        {"picture, as fast as taken", "/appimage/pic", 0, 60000},
        {"record, a line every 20 ms", "/appinfo", 20, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings = {};
        freshServer();
        AppConfig::get().houseAdsFetchDeadlineMs = c.deadlineMs;
        hostile->on(c.path, hostile->endlessHeader(c.everyMs));
        engine.reset();
        engine = std::make_unique<engine::Engine>(clock, services, &screen);
        launchWithoutWaiting();
        spin(5000, [this] { return web.inFlight() == 0 && !hostile->requests().isEmpty(); });
        EXPECT_EQ(web.inFlight(), 0);
        settle();
        EXPECT_FALSE(houseAdShown());
        EXPECT_FALSE(displayTimeStored());
        // What the server managed to write includes what the kernel's socket buffers took on
        // loopback (several MiB under load), not only the client's 64 KiB of header.
        EXPECT_LT(hostile->bodyBytesSent(), qint64(16) << 20);
        expectTheFetchCostsNothingMore();
    }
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
    // Until the request reaches the server (the fetch program takes a moment to start).
    for (QDeadlineTimer waited(5000); hostile.requests().isEmpty() && !waited.hasExpired();) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    ASSERT_EQ(hostile.requests().size(), 1);
    hostile.release();
    game.ok("wait");
    EXPECT_EQ(game.ok("screen"), QStringLiteral("ShowTheme"));
    game.ok("tap ShowTheme.LearnButton");
    EXPECT_EQ(hostile.requests().size(), 1); // no picture asked for
}
