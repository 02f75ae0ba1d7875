#pragma once
// Keeps one interstitial ad loaded, shows it on request and reports its closing through
// OnAdClose, raised on the main loop from the per-frame step (the SDK reports on a thread of
// its own; its handlers only set the class-wide flags).
#include <QString>
#include <atomic>

#include "engine/Event.h"
#include "engine/Component.h"
#include "services/AdSdk.h"

class AdMobInterstitial : public engine::Component {
    Q_OBJECT
public:
    AdMobInterstitial();

    // True when an ad is loaded and is now being shown; false: nothing is shown and no
    // event follows. Never raises OnAdClose itself.
    bool Show();
    bool IsLoaded() const;
    bool IsShow() const;

    // Creates a new interstitial object and starts loading it.
    void RequestInterstitial();
    QString GetAdUnitId() const;

    // SDK event handlers (SDK thread).
    void HandleOnAdLoaded(platform::AdHandle sender);
    void HandleOnAdFailedToLoad(platform::AdHandle sender, const QString& message);
    void HandleOnAdOpened(platform::AdHandle sender);
    void HandleOnAdClosed(platform::AdHandle sender);

    // Raised once after a true Show, when the ad has been closed.
    engine::Event<> OnAdClose;

    // The SDK object in use; replaced from the SDK's thread when an ad closes.
    std::atomic<platform::AdHandle> interstitial{0};
    const bool testMode;
    QString iOSAdUnitId;
    QString AndroidAdUnitId;

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    platform::AdSdk* const sdk_;
    // Class-wide: shared by every interstitial component.
    static inline std::atomic<bool> closed{false};
    static inline std::atomic<bool> showed{false};
    static void registerRunReset();
};
