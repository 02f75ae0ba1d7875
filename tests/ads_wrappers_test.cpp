// The ad components over the simulated network: what the screens rely on (Show's answer,
// the order and number of events, the reloads) and the reconnect routine.
#include "engine/Event.h"
#include "ads/AdMobBanner.h"
#include "ads/AdMobConstants.h"
#include "ads/AdMobInitializer.h"
#include "ads/AdMobInterstitial.h"
#include "ads/AdMobRewardVideo.h"
#include "ads_fixture.h"

using platform::AdKind;
using platform::AdState;

namespace {

// Records the events a component raises, in order.
struct Recorder {
    QStringList events;
    // The handlers keep a pointer to this recorder, so it must stay in place while the video can
    // raise events. Subscribing again overwrites both ids; remove the old handlers first.
    void subscribe(AdMobRewardVideo* video)
    {
        rewardedId = video->OnAdRewarded.Add([this] { events << "rewarded"; });
        closeId = video->OnAdClose.Add([this] { events << "close"; });
    }
    engine::Event<>::Id rewardedId = 0, closeId = 0;
};

class AdWrappersTest : public AdsTest {
protected:
    // Three frames cover the request and the network's answer. Taking the log drops the loaded
    // line, so a later comparison of the whole log starts with what Show causes.
    AdMobRewardVideo* loadedVideo()
    {
        auto* video = add<AdMobRewardVideo>();
        frames(3);
        EXPECT_TRUE(video->IsLoaded());
        takeLog();
        return video;
    }
};

} // namespace

TEST_F(AdWrappersTest, RewardedShowBeforeTheFirstLoadRefusesAndRaisesNothing)
{
    auto* video = add<AdMobRewardVideo>();
    Recorder r;
    r.subscribe(video);
    frames(1); // created and asked to load; the network answers two frames later
    EXPECT_FALSE(video->IsLoaded());
    EXPECT_FALSE(video->Show());
    // A refused Show is not kept for later: neither this frame nor the load that follows opens
    // anything, and the log holds nothing but the loaded line.
    frames(1);
    EXPECT_EQ(sdk->shown(), 0);
    EXPECT_TRUE(r.events.isEmpty());

    frames(2);
    EXPECT_EQ(takeLog(), QStringList{"HandleRewardBasedVideoLoaded event received"});
    EXPECT_TRUE(video->Show());
    EXPECT_EQ(sdk->state(AdKind::Rewarded), AdState::Showing);
    EXPECT_TRUE(r.events.isEmpty()) << "Show never raises an event itself";
}

TEST_F(AdWrappersTest, RewardAndCloseInOneFrameRaiseTheRewardFirstAndReloadBeforeClosing)
{
    auto* video = loadedVideo();
    Recorder r;
    r.subscribe(video);
    int loadsWhenClosed = -1;
    // Takes the request count at the moment of the close: 2 is the first load plus the reload. A
    // close raised first would read 1; -1 would mean the handler never ran.
    video->OnAdClose.Add([&] { loadsWhenClosed = sdk->loadRequests(AdKind::Rewarded); });
    ASSERT_TRUE(video->Show());
    ASSERT_TRUE(sdk->earnReward());
    ASSERT_TRUE(sdk->closeShown());
    EXPECT_TRUE(r.events.isEmpty()) << "events wait for the next per-frame step";

    frames(1);
    EXPECT_EQ(r.events, (QStringList{"rewarded", "close"}));
    EXPECT_TRUE(video->Rewarded());
    EXPECT_EQ(loadsWhenClosed, 2) << "the next video is asked for before the close is raised";
    // The three network callbacks are logged first, the two Update lines when the per-frame step
    // raises the events.
    EXPECT_EQ(takeLog(), (QStringList{"HandleRewardBasedVideoOpened event received",
                                      "HandleRewardBasedVideoRewarded event received for 1 Reward",
                                      "HandleRewardBasedVideoClosed event received", "Update OnAdRewarded", "Update OnAdClose"}));

    frames(3);
    EXPECT_TRUE(video->IsLoaded()) << "the same object has loaded the next video";
    EXPECT_EQ(r.events.size(), 2) << "each event is raised once";
}

TEST_F(AdWrappersTest, RewardHandlerThatUnsubscribesTheCloseHandlerKeepsItFromBeingCalled)
{
    auto* video = loadedVideo();
    QStringList events;
    const auto closeId = video->OnAdClose.Add([&] { events << "close"; });
    // Both events are pending when this runs. The video looks at OnAdClose's handlers after
    // raising the reward, so the removal counts within the same frame and the close's Update line
    // is missing too.
    video->OnAdRewarded.Add([&] {
        events << "rewarded";
        video->OnAdClose.Remove(closeId);
    });
    ASSERT_TRUE(video->Show());
    sdk->earnReward();
    sdk->closeShown();
    frames(1);
    EXPECT_EQ(events, QStringList{"rewarded"});
    EXPECT_EQ(takeLog().filter("Update"), QStringList{"Update OnAdRewarded"});
}

TEST_F(AdWrappersTest, VideoClosedBeforeTheRewardRaisesOnlyTheClose)
{
    auto* video = loadedVideo();
    Recorder r;
    r.subscribe(video);
    ASSERT_TRUE(video->Show());
    sdk->closeShown();
    frames(1);
    EXPECT_EQ(r.events, QStringList{"close"});
    EXPECT_FALSE(video->Rewarded());
}

TEST_F(AdWrappersTest, RewardWithNobodySubscribedIsLost)
{
    auto* video = loadedVideo();
    Recorder r;
    r.subscribe(video);
    ASSERT_TRUE(video->Show());
    video->OnAdRewarded.Remove(r.rewardedId);
    video->OnAdClose.Remove(r.closeId);
    sdk->earnReward();
    // The per-frame step uses up the reward though nobody listens. Rewarded() stays false because
    // it turns true with the raising of the event, not with the network's callback.
    frames(1);
    EXPECT_EQ(takeLog().filter("Update"), QStringList{});
    EXPECT_FALSE(video->Rewarded());

    // A subscriber arriving later does not get the stale reward.
    r.subscribe(video);
    sdk->closeShown();
    frames(1);
    EXPECT_EQ(r.events, QStringList{"close"});
    EXPECT_FALSE(video->Rewarded());
}

TEST_F(AdWrappersTest, ShowClearsTheLastVideosReward)
{
    auto* video = loadedVideo();
    // An empty handler is needed: without a subscriber the reward would be dropped and Rewarded()
    // would be false below.
    video->OnAdRewarded.Add([] {});
    ASSERT_TRUE(video->Show());
    sdk->earnReward();
    sdk->closeShown();
    frames(3);
    ASSERT_TRUE(video->Rewarded());
    ASSERT_TRUE(video->Show());
    // No frame lies between, so Show itself clears the flag; a screen must read Rewarded() before
    // showing the next video.
    EXPECT_FALSE(video->Rewarded());
}

TEST_F(AdWrappersTest, InterstitialClosingReplacesTheObjectAndRaisesOnAdCloseOnce)
{
    auto* ad = add<AdMobInterstitial>();
    EXPECT_FALSE(ad->Show()) << "nothing loaded yet";
    frames(3);
    ASSERT_TRUE(ad->IsLoaded());
    const platform::AdHandle first = ad->interstitial;
    int closes = 0;
    ad->OnAdClose.Add([&] { ++closes; });

    ASSERT_TRUE(ad->Show());
    EXPECT_TRUE(ad->IsShow());
    frames(1);
    EXPECT_EQ(closes, 0);
    // Closing is handled inside this call: the flag, the new object and its load request are in
    // place before another frame runs.
    sdk->closeShown();
    EXPECT_FALSE(ad->IsShow());
    EXPECT_NE(ad->interstitial, first) << "a new object, loading at once";
    EXPECT_EQ(sdk->state(AdKind::Interstitial), AdState::Loading);
    EXPECT_EQ(sdk->loadRequests(AdKind::Interstitial), 2);
    frames(3);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(takeLog(), (QStringList{"HandleAdLoaded event received", "HandleAdOpened event received", "HandleAdClosed event received",
                                      "HandleAdLoaded event received"}));
}

TEST_F(AdWrappersTest, FailedInterstitialIsNotRetriedAndShowKeepsRefusing)
{
    sdk->setFill(false);
    auto* ad = add<AdMobInterstitial>();
    frames(3);
    EXPECT_EQ(takeLog(), QStringList{"HandleFailedToReceiveAd event received with message: No fill"});
    sdk->setFill(true);
    // Long enough for four of the thirty-second checks a failed video would get. The interstitial
    // has no such routine, so the count stays at one although the network could now fill it.
    run(120);
    EXPECT_FALSE(ad->Show());
    EXPECT_EQ(sdk->loadRequests(AdKind::Interstitial), 1);
}

TEST_F(AdWrappersTest, OfflineVideoAsksAgainOnlyAtTheFirstThirtySecondCheckThatFindsTheNetwork)
{
    device.online = false;
    auto* video = add<AdMobRewardVideo>();
    frames(3);
    EXPECT_EQ(takeLog(), QStringList{"HandleRewardBasedVideoFailedToLoad event received with message: Network Error"});
    EXPECT_EQ(sdk->loadRequests(AdKind::Rewarded), 1);

    run(31); // the first check finds no network and waits again
    EXPECT_EQ(sdk->loadRequests(AdKind::Rewarded), 1);
    // Coming back online triggers nothing by itself. 31 + 28 gives 59 s, just short of the second
    // check at 60 s; the two seconds after that pass it and leave time for the answer.
    device.online = true;
    run(28); // 59 s after the failure: still waiting
    EXPECT_EQ(sdk->loadRequests(AdKind::Rewarded), 1);
    run(2);
    EXPECT_EQ(sdk->loadRequests(AdKind::Rewarded), 2);
    EXPECT_TRUE(video->IsLoaded());
    run(120);
    EXPECT_EQ(sdk->loadRequests(AdKind::Rewarded), 2) << "the routine ended with its request";
}

TEST_F(AdWrappersTest, EveryFailedVideoLoadStartsItsOwnWait)
{
    sdk->setFill(false); // reachable, but the network has nothing: each retry fails again
    add<AdMobRewardVideo>();
    frames(3);
    // Failures come at about 0, 30, 60 and 90 s: the first request plus three retries. A routine
    // ends with its one request, so the failure of that request is what starts the next wait.
    run(95);
    EXPECT_EQ(sdk->loadRequests(AdKind::Rewarded), 4);
    EXPECT_EQ(takeLog().filter("FailedToLoad").size(), 4);
}

TEST_F(AdWrappersTest, BannerLogsItsEventsAndKeepsTheNewestView)
{
    auto* banner = AdMobBanner::Instance();
    banner->RequestBanner();
    const platform::AdHandle first = banner->bannerView;
    // The second request replaces the handle, yet the first view's load is still answered, hence
    // two loaded lines below.
    banner->RequestBanner();
    EXPECT_NE(banner->bannerView, first);
    frames(3);
    EXPECT_EQ(takeLog(), (QStringList{"HandleAdLoaded event received", "HandleAdLoaded event received"}));
}

namespace {
struct IdCase {
    platform::RuntimePlatform platform;
    bool testMode;
    const char* app;
    const char* banner;
    const char* interstitial;
    const char* reward;
};
} // namespace

class AdUnitIdTest : public AdsTest, public ::testing::WithParamInterface<IdCase> {
protected:
    void TearDown() override
    {
        // The mode is static and would otherwise carry over into the tests that run after this
        // one.
        AdMobConstants::IsAdMobTestMode = false;
        AdsTest::TearDown();
    }
};

TEST_P(AdUnitIdTest, ComponentsAskForTheIdentifierOfTheirPlatformAndMode)
{
    const IdCase c = GetParam();
    device.platform = c.platform;
    AdMobConstants::IsAdMobTestMode = c.testMode;
    auto* interstitial = add<AdMobInterstitial>();
    // Set after add but before the first frame, because the component takes its identifier when
    // that frame creates the ad object.
    interstitial->AndroidAdUnitId = "own-android-interstitial";
    interstitial->iOSAdUnitId = "own-ios-interstitial";
    auto* video = add<AdMobRewardVideo>();
    video->AndroidAdUnitId = "own-android-reward";
    auto* banner = AdMobBanner::Instance();
    banner->AndroidAdUnitId = "own-android-banner";
    banner->iOSAdUnitId = "own-ios-banner";
    AdMobInitializer::config().AndroidAppId = "own-android-app";
    AdMobInitializer::config().iOSAppId = "own-ios-app";
    frames(1);

    EXPECT_EQ(AdMobInitializer::GetAppId(), c.app);
    EXPECT_EQ(banner->GetAdUnitId(), c.banner);
    // For these two the identifier is read back from the simulated network, which shows that it
    // reached the ad object.
    EXPECT_EQ(sdk->unitIdOf(interstitial->interstitial), c.interstitial);
    EXPECT_EQ(sdk->unitIdOf(video->rewardBasedVideo), c.reward);
}

namespace {
std::string idCaseName(const ::testing::TestParamInfo<IdCase>& info)
{
    // The enum's value is the index, so the names must follow the enum's order, and a new platform
    // needs an entry or the lookup reads past the end. Android with testMode set becomes
    // AndroidTestMode.
    static const char* const platforms[] = {"Android", "iOS", "Other"};
    return std::string(platforms[int(info.param.platform)]) + (info.param.testMode ? "TestMode" : "OwnIds");
}
} // namespace

// With testMode on, the own- identifiers set in the test must not come through; on Other all four
// come back as one fixed word even then.
INSTANTIATE_TEST_SUITE_P(
    Platforms, AdUnitIdTest,
    ::testing::Values(IdCase{platform::RuntimePlatform::Android, true, "ca-app-pub-3940256099942544~3347511713",
                             "ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/1033173712",
                             "ca-app-pub-3940256099942544/5224354917"},
                      IdCase{platform::RuntimePlatform::Android, false, "own-android-app", "own-android-banner",
                             "own-android-interstitial", "own-android-reward"},
                      IdCase{platform::RuntimePlatform::IOS, false, "own-ios-app", "own-ios-banner", "own-ios-interstitial", ""},
                      IdCase{platform::RuntimePlatform::IOS, true, "ca-app-pub-3940256099942544~1458002511",
                             "ca-app-pub-3940256099942544/2934735716", "ca-app-pub-3940256099942544/4411468910",
                             "ca-app-pub-3940256099942544/1712485313"},
                      IdCase{platform::RuntimePlatform::Other, true, "unexpected_platform", "unexpected_platform",
                             "unexpected_platform", "unexpected_platform"}),
    idCaseName);
