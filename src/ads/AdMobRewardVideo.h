#pragma once
// Keeps one rewarded video loaded, shows it on request and reports the earned reward and the
// closing through OnAdRewarded and OnAdClose, raised on the main loop from the per-frame step
// (the SDK reports on a thread of its own; its handlers only set the class-wide flags). A
// failed load waits for the network and tries again.
#include <QString>
#include <atomic>

#include "engine/Event.h"
#include "engine/Component.h"
#include "services/AdSdk.h"

class AdMobRewardVideo : public engine::Component {
    Q_OBJECT
public:
    AdMobRewardVideo();

    // True when a video is loaded and is now being shown; false: nothing is shown and no
    // event follows. Never raises an event itself.
    bool Show();
    bool IsLoaded() const;
    // Whether the reward of the last shown video was handed to a subscriber.
    bool Rewarded() const { return hasReceiveReward; }

    void RequestRewardBasedVideo();
    QString GetAdUnitId() const;

    // SDK event handlers (SDK thread).
    void HandleRewardBasedVideoLoaded(platform::AdHandle sender);
    void HandleRewardBasedVideoFailedToLoad(platform::AdHandle sender, const QString& message);
    void HandleRewardBasedVideoOpened(platform::AdHandle sender);
    void HandleRewardBasedVideoRewarded(platform::AdHandle sender, const platform::AdReward& reward);
    void HandleRewardBasedVideoClosed(platform::AdHandle sender);

    // After a true Show: OnAdRewarded at most once, only if the reward was earned, then
    // OnAdClose once; both pending in one frame, the reward comes first.
    engine::Event<> OnAdRewarded;
    engine::Event<> OnAdClose;

    // The one SDK object of this component, made before its first frame.
    platform::AdHandle rewardBasedVideo = 0;
    const bool testMode;
    QString iOSAdUnitId;
    QString AndroidAdUnitId;

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    // Waits 30 seconds at a time until the network is reachable, then loads again.
    engine::Routine _waitConnectReward();

    platform::AdSdk* const sdk_;
    // Failed loads reported on the SDK's thread whose reconnect routine has not started yet.
    std::atomic<int> reconnectsToStart_{0};

    // Class-wide: shared by every rewarded-video component.
    static inline std::atomic<bool> closed{false};
    static inline std::atomic<bool> rewarded{false};
    static inline std::atomic<bool> hasReceiveReward{false};
    static void registerRunReset();
};
