// The simulated ad network as the program runs it: in real time, events from its own
// thread, and its ads drawn over the window (close button after a delay, the video's
// countdown, the reward at its end, nothing for closing early, the banner strip).
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QMutex>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>
#include <thread>

#include <QLabel>
#include <QPaintEvent>

#include "services/Device.h"
#include "platform/common/SimulatedAdSdk.h"
#include "platform/common/SimulatedAdViews.h"
#include "screens/ui/Style.h"
#include "services/doubles/FakeDevice.h"

using platform::AdKind;
using platform::AdOverlay;

namespace {

class AdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(540, 960);
        settings.loadSeconds = 0.02;
        settings.closeDelaySeconds = 0.1;
        settings.videoSeconds = 1;
        settings.seed = 3;
        sdk = std::make_unique<platform::SimulatedAdSdk>(&device, settings, &host);
    }
    // The handlers write to mutex and events, which are declared after sdk and would be destroyed
    // before it. Ending the network here keeps both alive for its last events.
    void TearDown() override { sdk.reset(); }

    // Makes an ad whose events are written down with the thread they came on.
    platform::AdHandle make(AdKind kind)
    {
        const platform::AdHandle ad = kind == AdKind::Interstitial ? sdk->createInterstitial("unit")
                                      : kind == AdKind::Rewarded   ? sdk->createRewarded("unit")
                                                                   : sdk->createBanner("unit", platform::AdSize::Banner,
                                                                                       platform::AdPosition::Bottom);
        auto note = [this](const QString& e) {
            QMutexLocker lock(&mutex);
            events.append(e);
            if (std::this_thread::get_id() == mainThread) onMainThread = true;
        };
        sdk->setEvents(ad, {
                               .loaded = [note](platform::AdHandle) { note("loaded"); },
                               .failedToLoad = [note](platform::AdHandle, const QString& m) { note("failed: " + m); },
                               .opening = [note](platform::AdHandle) { note("opening"); },
                               .earnedReward = [note](platform::AdHandle, const platform::AdReward& r) {
                                   note(QStringLiteral("reward %1 %2").arg(r.amount).arg(r.type));
                               },
                               .closed = [note](platform::AdHandle) { note("closed"); },
                           });
        return ad;
    }
    QStringList seen()
    {
        QMutexLocker lock(&mutex);
        return events;
    }
    // Runs the event loop until the condition holds (or a generous limit passes).
    bool waitFor(const std::function<bool()>& condition, int limitMs = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (!condition() && t.elapsed() < limitMs) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(2);
        }
        QApplication::processEvents();
        return condition();
    }
    bool eventSeen(const QString& e)
    {
        return waitFor([&] { return seen().contains(e); });
    }
    AdOverlay* overlay() { return host.findChild<AdOverlay*>(); }
    // The button the viewer would press to leave, when it is offered.
    QAbstractButton* closeButton() { return overlay() ? overlay()->closeButton() : nullptr; }

    QWidget host;
    platform::FakeDevice device;
    platform::AdNetworkSettings settings;
    std::unique_ptr<platform::SimulatedAdSdk> sdk;
    QMutex mutex;
    QStringList events;
    bool onMainThread = false;
    const std::thread::id mainThread = std::this_thread::get_id();
};

} // namespace

TEST_F(AdNetworkTest, InterstitialLoadsInTheBackgroundAndOffersItsCloseButtonAfterTheDelay)
{
    const auto ad = make(AdKind::Interstitial);
    sdk->load(ad, {});
    EXPECT_FALSE(sdk->isLoaded(ad)) << "loads are asynchronous";
    ASSERT_TRUE(eventSeen("loaded"));
    sdk->show(ad);
    // The overlay must be there as soon as show() returns, as no event loop has run in between.
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->objectName(), "Ad.Interstitial");
    // The fixture never shows the host window, so isVisible() would be false for its children
    // throughout. isHidden() tells whether the button itself is held back.
    EXPECT_TRUE(closeButton()->isHidden()) << "no way out at first";
    ASSERT_TRUE(waitFor([&] { return !closeButton()->isHidden(); }));
    closeButton()->click();
    ASSERT_TRUE(eventSeen("closed"));
    EXPECT_TRUE(waitFor([&] { return overlay() == nullptr; }));
    // Comparing the whole list also rules out repeated events and a failure report.
    EXPECT_EQ(seen(), (QStringList{"loaded", "opening", "closed"}));
    EXPECT_FALSE(onMainThread) << "every event comes from the network's own thread";
    EXPECT_FALSE(sdk->isLoaded(ad)) << "a shown ad is used up";
}

// While the interstitial waits to be closable it is a still picture: only its countdown is
// drawn again, once a second, not the whole window many times a second.
TEST_F(AdNetworkTest, InterstitialRepaintsOnlyItsCountdownOnceASecond)
{
    settings.closeDelaySeconds = 2.9; // "3" for 0.9 s: room for a slow machine's first picture
    sdk = std::make_unique<platform::SimulatedAdSdk>(&device, settings, &host);
    host.show();
    const auto ad = make(AdKind::Interstitial);
    sdk->load(ad, {});
    ASSERT_TRUE(eventSeen("loaded"));
    sdk->show(ad);
    ASSERT_NE(overlay(), nullptr);
    auto* countdown = overlay()->findChild<QLabel*>();
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->text(), "あと 3 秒で閉じられます");

    struct Painted : QObject {
        const QLabel* countdown = nullptr;
        QList<QRect> rects;
        int beforeTheMove = 0; // drawn again while the countdown still showed the same number
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() != QEvent::Paint) return false;
            rects.append(static_cast<QPaintEvent*>(e)->rect());
            beforeTheMove += countdown->text() == "あと 3 秒で閉じられます";
            return false;
        }
    } painted;
    painted.countdown = countdown;
    overlay()->installEventFilter(&painted);
    // The first picture, however long it takes to come (an emulator takes its time).
    ASSERT_TRUE(waitFor([&] { return !painted.rects.isEmpty(); }));
    waitFor([&] { return false; }, 100);
    painted.rects.clear();
    painted.beforeTheMove = 0;
    ASSERT_TRUE(waitFor([&] { return countdown->text() == "あと 2 秒で閉じられます"; }));
    EXPECT_EQ(painted.beforeTheMove, 0) << painted.beforeTheMove << " repaints before the countdown moved";
    waitFor([&] { return false; }, 100);
    for (const QRect& r : painted.rects) EXPECT_TRUE(countdown->geometry().contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    ASSERT_TRUE(waitFor([&] { return !closeButton()->isHidden(); }));
    EXPECT_TRUE(countdown->text().isEmpty());
}

TEST_F(AdNetworkTest, VideoEarnsItsRewardAtTheEndOfTheCountdownAndNothingWhenClosedEarly)
{
    const auto ad = make(AdKind::Rewarded);
    sdk->load(ad, {});
    ASSERT_TRUE(eventSeen("loaded"));
    sdk->show(ad);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->objectName(), "Ad.Reward");
    EXPECT_TRUE(closeButton()->isHidden());
    ASSERT_TRUE(waitFor([&] { return !closeButton()->isHidden(); })) << "the close button comes at the end";
    // The reward is reported from the network's thread, a moment after the countdown ends.
    EXPECT_TRUE(eventSeen("reward 1 Reward"));
    closeButton()->click();
    ASSERT_TRUE(eventSeen("closed"));
    // indexOf() gives -1 for a missing entry, which would also count as earlier; the wait for the
    // reward above covers that case.
    EXPECT_LT(seen().indexOf("reward 1 Reward"), seen().indexOf("closed"));

    // The next video, closed with its early close button: no reward.
    sdk->load(ad, {});
    // The list still holds "loaded" from the first video, so eventSeen() would return at once.
    // Asking the network itself waits for the second load.
    ASSERT_TRUE(waitFor([&] { return sdk->isLoaded(ad); }));
    sdk->show(ad);
    ASSERT_NE(overlay(), nullptr);
    ASSERT_NE(overlay()->earlyCloseButton(), nullptr);
    overlay()->earlyCloseButton()->click();
    // Counts to two for the same reason: the first video's "closed" is still in the list. The
    // reward count then has to stay at one.
    ASSERT_TRUE(waitFor([&] { return seen().count("closed") == 2; }));
    EXPECT_EQ(seen().count("reward 1 Reward"), 1);
    EXPECT_FALSE(onMainThread);
}

TEST_F(AdNetworkTest, LoadsFailWithoutANetworkOrAFill)
{
    const auto ad = make(AdKind::Rewarded);
    device.online = false;
    sdk->load(ad, {});
    ASSERT_TRUE(eventSeen("failed: Network Error"));
    device.online = true;
    sdk->setFill(false);
    sdk->load(ad, {});
    ASSERT_TRUE(eventSeen("failed: No fill"));
    // Fill comes back before the fail rate goes to 1, so that the next failure can only stem from
    // the rate. Both causes report the same text, hence the wait for a second "No fill".
    sdk->setFill(true);
    sdk->setFailRate(1);
    sdk->load(ad, {});
    ASSERT_TRUE(waitFor([&] { return seen().count("failed: No fill") == 2; }));
    EXPECT_FALSE(seen().contains("loaded"));
    sdk->show(ad);
    EXPECT_EQ(overlay(), nullptr) << "nothing to show";
}

TEST_F(AdNetworkTest, BannerIsAStripAtTheBottomThatLeavesTheAppUsable)
{
    const auto ad = make(AdKind::Banner);
    sdk->load(ad, {});
    ASSERT_TRUE(eventSeen("loaded"));
    QWidget* layer = nullptr;
    ASSERT_TRUE(waitFor([&] { return (layer = host.findChild<QWidget*>("Ad.Banner")) != nullptr; }));
    // The host is 960 high and the strip 50, so it starts at 960 - 50 = 910 and spans the full
    // width of 540. A mask limits a widget's mouse input as well as its drawing, so clicks above
    // the strip reach the app.
    EXPECT_EQ(layer->mask().boundingRect(), QRect(0, 910, 540, 50));
    sdk->destroy(ad);
    EXPECT_TRUE(waitFor([&] { return host.findChild<QWidget*>("Ad.Banner") == nullptr; }));
}

// The ads lie on the window beside the game's screens, not inside them: their texts must
// still come in the game's typeface, or their words open the system's whole CJK fonts.
TEST_F(AdNetworkTest, AdsWriteInTheGamesTypeface)
{
    host.show();
    const QString game = QFontInfo(ui::font(20)).family();
    const auto rewarded = make(AdKind::Rewarded);
    const auto banner = make(AdKind::Banner);
    sdk->load(rewarded, {});
    sdk->load(banner, {});
    ASSERT_TRUE(waitFor([&] { return seen().count("loaded") == 2; }));
    sdk->show(rewarded);
    QWidget* layer = nullptr;
    ASSERT_TRUE(waitFor([&] { return overlay() && (layer = host.findChild<QWidget*>("Ad.Banner")); }));
    QList<QWidget*> written{overlay(), layer};
    written += overlay()->findChildren<QWidget*>();
    written += layer->findChildren<QWidget*>();
    for (QWidget* w : written) {
        w->ensurePolished(); // a style sheet's size comes with polishing
        EXPECT_EQ(QFontInfo(w->font()).family(), game) << qPrintable(w->objectName()) << " " << w->metaObject()->className();
    }
}

TEST_F(AdNetworkTest, DestroyWaitsForARunningHandlerAndNothingIsReportedAfterIt)
{
    const auto ad = sdk->createRewarded("unit");
    // Atomics, because three threads touch these flags: the test's, the network's inside the
    // handler, and the releaser's.
    std::atomic<bool> inHandler{false}, released{false}, afterDestroy{false}, destroyed{false};
    sdk->setEvents(ad, {
                           .loaded =
                               [&](platform::AdHandle) {
                                   inHandler = true;
                                   while (!released) std::this_thread::yield();
                                   // If destroy() came back without waiting, destroyed would be
                                   // set about 50 ms before the handler is released, and the
                                   // handler would see it here.
                                   if (destroyed) afterDestroy = true;
                               },
                           .failedToLoad = {},
                           .opening = {},
                           .earnedReward = {},
                           .closed = [&](platform::AdHandle) { afterDestroy = true; },
                       });
    sdk->load(ad, {});
    // The handler has to be running before destroy() is called; otherwise the ad could go before
    // its event was delivered, and there would be nothing to wait for.
    ASSERT_TRUE(waitFor([&] { return inHandler.load(); }));
    // Another thread must release the handler, since this one is blocked inside destroy() until
    // the handler ends.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        released = true;
    });
    sdk->destroy(ad); // returns only once the handler has finished
    destroyed = true;
    releaser.join();
    EXPECT_FALSE(afterDestroy);
    EXPECT_FALSE(sdk->isLoaded(ad));
}

TEST_F(AdNetworkTest, DestroyedAdsAreForgotten)
{
    // As the interstitial does after each closing: a new ad, the old one destroyed.
    for (int i = 0; i < 200; ++i) {
        const auto ad = make(AdKind::Interstitial);
        sdk->load(ad, {});
        // Destroyed without waiting for the load, so the loop also covers ads that go while their
        // load is still under way.
        sdk->destroy(ad);
    }
    EXPECT_EQ(sdk->liveAds(), 0u);
    EXPECT_EQ(sdk->state(AdKind::Interstitial), platform::AdState::None);
    const auto kept = make(AdKind::Rewarded);
    EXPECT_EQ(sdk->liveAds(), 1u);
    sdk->load(kept, {});
    EXPECT_TRUE(eventSeen("loaded")) << "a live ad still works";
}

// config.ini's numbers come into a range that the timers can hold; what is no finite
// number keeps the default.
TEST(AdNetworkSettingsTest, NumbersFromTheIniFileAreRangeChecked)
{
    const platform::AdNetworkSettings defaults;
    // Each row names a line of the file, the setting it should reach and the value expected there:
    // 1e12 seconds is cut to 3600, -4 is raised to 0, and nan leaves the default. The last row has
    // no field pointer because the reward amount lies in a nested struct; it is compared
    // separately.
    const struct {
        const char* line;
        double platform::AdNetworkSettings::*field;
        double expected;
    } cases[] = {
        {"closeDelaySeconds=1e12", &platform::AdNetworkSettings::closeDelaySeconds, 3600},
        {"closeDelaySeconds=-4", &platform::AdNetworkSettings::closeDelaySeconds, 0},
        {"closeDelaySeconds=nan", &platform::AdNetworkSettings::closeDelaySeconds, defaults.closeDelaySeconds},
        {"videoSeconds=inf", &platform::AdNetworkSettings::videoSeconds, defaults.videoSeconds},
        {"videoSeconds=-1", &platform::AdNetworkSettings::videoSeconds, 1},
        {"videoSeconds=2.5", &platform::AdNetworkSettings::videoSeconds, 2.5},
        {"loadSeconds=-inf", &platform::AdNetworkSettings::loadSeconds, defaults.loadSeconds},
        {"loadSeconds=3e9", &platform::AdNetworkSettings::loadSeconds, 3600},
        {"failRate=nan", &platform::AdNetworkSettings::failRate, defaults.failRate},
        {"failRate=7", &platform::AdNetworkSettings::failRate, 1},
        {"rewardAmount=inf", nullptr, 0},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Every file also carries loadFrames=-3, so each round checks as well that this count is
        // raised to 1 whatever the other line holds.
        f.write(QByteArray("[adnetwork]\n") + c.line + "\nloadFrames=-3\n");
        f.close();
        const auto s = platform::AdNetworkSettings::fromIni(path);
        if (c.field)
            EXPECT_EQ(s.*(c.field), c.expected);
        else
            EXPECT_EQ(s.reward.amount, defaults.reward.amount);
        EXPECT_EQ(s.loadFrames, 1);
    }
}
