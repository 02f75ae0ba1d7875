/*
 * Runs one rewarded video object for the component's whole life, loading it again after each
 * closing instead of making a new one. The SDK's handlers leave their results in atomic flags and
 * a counter, and update() turns these into events and routines on the main loop. The flags are
 * static and shared between components, while the counter of failed loads belongs to each
 * component.
 */
#include "AdMobRewardVideo.h"

#include "AdLog.h"
#include "AdMobConstants.h"
#include "app/AppConfig.h"
#include "services/Device.h"
#include "services/Services.h"

void AdMobRewardVideo::registerRunReset()
{
    // The local static registers the reset once per process, however many components are made; the
    // flags outlive them all and would otherwise carry over into the next run.
    static const bool registered = [] {
        engine::Engine::onRunEnd([] {
            closed = false;
            rewarded = false;
            hasReceiveReward = false;
        });
        return true;
    }();
    (void)registered;
}

AdMobRewardVideo::AdMobRewardVideo()
    : testMode(AdMobConstants::IsAdMobTestMode),
      AndroidAdUnitId(AppConfig::get().adAndroidRewardUnitId),
      sdk_(platform::services().ads)
{
    registerRunReset();
    closed = false;
    rewarded = false;
    hasReceiveReward = false;
}

QString AdMobRewardVideo::GetAdUnitId() const { return ads::chooseId(testMode, ads::kTestRewardId, AndroidAdUnitId, iOSAdUnitId); }

void AdMobRewardVideo::start()
{
    if (!sdk_) return;
    rewardBasedVideo = sdk_->createRewarded(GetAdUnitId());
    // Handlers are bound once, before the first load, and stay in force because later loads reuse
    // the same handle.
    sdk_->setEvents(rewardBasedVideo,
                    {
                        .loaded = [this](platform::AdHandle h) { HandleRewardBasedVideoLoaded(h); },
                        .failedToLoad = [this](platform::AdHandle h, const QString& m) { HandleRewardBasedVideoFailedToLoad(h, m); },
                        .opening = [this](platform::AdHandle h) { HandleRewardBasedVideoOpened(h); },
                        .earnedReward = [this](platform::AdHandle h, const platform::AdReward& r) { HandleRewardBasedVideoRewarded(h, r); },
                        .closed = [this](platform::AdHandle h) { HandleRewardBasedVideoClosed(h); },
                    });
    RequestRewardBasedVideo();
}

void AdMobRewardVideo::RequestRewardBasedVideo()
{
    if (sdk_ && rewardBasedVideo) sdk_->load(rewardBasedVideo, platform::AdRequest{});
}

bool AdMobRewardVideo::Show()
{
    // A true IsLoaded also proves that sdk_ and the handle are set, so show needs no check of its
    // own. The flags are cleared before show, as the SDK's thread may set them right after it.
    if (!IsLoaded()) return false;
    closed = false;
    rewarded = false;
    hasReceiveReward = false;
    sdk_->show(rewardBasedVideo);
    return true;
}

bool AdMobRewardVideo::IsLoaded() const { return sdk_ && rewardBasedVideo && sdk_->isLoaded(rewardBasedVideo); }

void AdMobRewardVideo::HandleRewardBasedVideoLoaded(platform::AdHandle)
{
    engine::Engine::log(QStringLiteral("HandleRewardBasedVideoLoaded event received"));
}

void AdMobRewardVideo::HandleRewardBasedVideoFailedToLoad(platform::AdHandle, const QString& message)
{
    engine::Engine::log(QStringLiteral("HandleRewardBasedVideoFailedToLoad event received with message: ") + message);
    // Routines belong to the main loop: the next per-frame step starts it.
    ++reconnectsToStart_;
}

void AdMobRewardVideo::HandleRewardBasedVideoOpened(platform::AdHandle)
{
    engine::Engine::log(QStringLiteral("HandleRewardBasedVideoOpened event received"));
}

void AdMobRewardVideo::HandleRewardBasedVideoRewarded(platform::AdHandle, const platform::AdReward& reward)
{
    engine::Engine::log(QStringLiteral("HandleRewardBasedVideoRewarded event received for ") + ads::amountText(reward.amount) +
                        QStringLiteral(" ") + reward.type);
    rewarded = true;
}

void AdMobRewardVideo::HandleRewardBasedVideoClosed(platform::AdHandle)
{
    RequestRewardBasedVideo();
    engine::Engine::log(QStringLiteral("HandleRewardBasedVideoClosed event received"));
    // Set last, so that the reload has already been asked for when update() raises OnAdClose.
    closed = true;
}

void AdMobRewardVideo::update()
{
    // exchange takes the count and zeroes it in one step, so a failure reported meanwhile is kept
    // for the next frame. Two failures since the last frame start two routines.
    for (int n = reconnectsToStart_.exchange(0); n > 0; --n) startRoutine(_waitConnectReward());

    if (rewarded) {
        if (OnAdRewarded.HasSubscribers()) {
            engine::Engine::log(QStringLiteral("Update OnAdRewarded"));
            OnAdRewarded.Invoke();
            // Set after the handlers have run, so Rewarded() is still false inside them; without a
            // subscriber it stays false.
            hasReceiveReward = true;
        }
        rewarded = false;
    }
    // Asked only now, so a reward handler that unsubscribed the close handler is heard.
    if (closed) {
        if (OnAdClose.HasSubscribers()) {
            engine::Engine::log(QStringLiteral("Update OnAdClose"));
            OnAdClose.Invoke();
        }
        closed = false;
    }
}

engine::Routine AdMobRewardVideo::_waitConnectReward()
{
    for (;;) {
        // The wait comes before the test, so a load that fails while online is not repeated at
        // once. Offline at 30 seconds and online at 60, the routine loads at 60 and ends; if that
        // load fails too, its handler has a new routine started.
        co_await engine::seconds(30);
        const platform::Device* device = platform::services().device;
        if (device && device->isNetworkReachable()) {
            RequestRewardBasedVideo();
            co_return;
        }
    }
}

void AdMobRewardVideo::onDestroy()
{
    if (sdk_ && rewardBasedVideo) sdk_->destroy(rewardBasedVideo);
}
