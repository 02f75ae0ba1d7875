#pragma once
// The mobile advertising SDK, as the game uses it: start-up; banner, interstitial and
// rewarded ads created by unit identifier, loaded, shown, queried and destroyed by handle;
// and their events. A phone build puts the real SDK behind this interface; the desktop
// build has a simulated ad network (SimulatedAdSdk).
//
// Threads: the operations may be called from any thread. Events are reported on the SDK's
// own thread, never the caller's and never inside the call that caused them, one at a time.
// Once destroy(handle) has returned, no handler of that ad runs any more (destroy waits for
// one that is running, unless it is called from inside that handler).
#include <QString>
#include <functional>

namespace platform {

// An ad object of the SDK; 0 is no ad.
using AdHandle = int;

// A load request. The game asks for none of the targeting or extras an SDK offers.
struct AdRequest {};

enum class AdSize { Banner };          // the standard 320x50 banner
enum class AdPosition { Top, Bottom }; // where a banner is placed on the screen

struct AdReward {
    double amount = 0;
    QString type;
};

// Handlers of one ad; any may be empty. They run on the SDK's thread. `sender` is the ad.
struct AdEvents {
    std::function<void(AdHandle sender)> loaded;
    std::function<void(AdHandle sender, const QString& message)> failedToLoad;
    std::function<void(AdHandle sender)> opening;
    std::function<void(AdHandle sender, const AdReward& reward)> earnedReward;
    std::function<void(AdHandle sender)> closed;
};

class AdSdk {
public:
    virtual ~AdSdk() = default;

    // Starts the SDK; `completed` runs on the SDK's thread once it is ready.
    virtual void initialize(const QString& appId, std::function<void()> completed) = 0;

    virtual AdHandle createBanner(const QString& unitId, AdSize size, AdPosition position) = 0;
    virtual AdHandle createInterstitial(const QString& unitId) = 0;
    virtual AdHandle createRewarded(const QString& unitId) = 0;
    // Replaces the ad's handlers.
    virtual void setEvents(AdHandle ad, AdEvents events) = 0;

    // Starts loading (asynchronous: loaded or failedToLoad follows). A banner is shown by
    // the SDK once it has loaded.
    virtual void load(AdHandle ad, const AdRequest& request) = 0;
    virtual bool isLoaded(AdHandle ad) const = 0;
    // Shows a loaded interstitial or rewarded ad over the app (opening follows, closed when
    // the user closes it); does nothing when it is not loaded.
    virtual void show(AdHandle ad) = 0;
    virtual void destroy(AdHandle ad) = 0;
};

} // namespace platform
