#pragma once
// The desktop build's ad network: an AdSdk that behaves like a real one without reaching
// anything. Loads take a while and can fail (no network, no fill, a configurable failure
// rate); every event is reported on the SDK's own thread; shown ads are drawn over the app
// window (SimulatedAdViews.h).
//
// Two ways of passing time:
//  - real time (the program): loads take `loadSeconds`, the interstitial's close button
//    appears after `closeDelaySeconds`, a rewarded video plays for `videoSeconds`, earns its
//    reward and then offers its close button;
//  - manual (tools and tests): a load completes after `loadFrames` calls of step(), nothing
//    times itself, and the user's actions come from earnReward()/closeShown(). Calls from
//    the main thread return only once the events they cause have been delivered, so a
//    manual run is deterministic although its events still arrive from the other thread.
#include <QPointer>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "services/AdSdk.h"

class QWidget;

namespace platform {

class Device;
class SimulatedAdViews;

enum class AdKind { Banner, Interstitial, Rewarded };
// What the newest ad of a kind is doing.
enum class AdState { None, Loading, Loaded, Showing };
QString adStateName(AdState state); // "none", "loading", "loaded", "showing"

struct AdNetworkSettings {
    bool manual = false;
    // Whether loads find an ad at all, and the share of them that fail anyway (0..1).
    bool fill = true;
    double failRate = 0;
    // The device reports no network (applied by the launch to the desktop device).
    bool offline = false;
    // Real time.
    double loadSeconds = 1.5;
    double closeDelaySeconds = 3;
    double videoSeconds = 15;
    // Manual.
    int loadFrames = 2;
    // The reward every video earns.
    AdReward reward{1, QStringLiteral("Reward")};
    // 0: a random seed for the failure draws.
    unsigned seed = 0;

    // The [adnetwork] group of an INI file (keys: the field names; reward as rewardAmount
    // and rewardType); missing keys keep their defaults.
    static AdNetworkSettings fromIni(const QString& path);
};

class SimulatedAdSdk final : public AdSdk {
public:
    // `host` is the widget the ads are drawn over (none: nothing is drawn); it must outlive
    // the SDK. `device` tells whether the network is reachable.
    SimulatedAdSdk(const Device* device, AdNetworkSettings settings, QWidget* host);
    ~SimulatedAdSdk() override;

    // --- AdSdk
    void initialize(const QString& appId, std::function<void()> completed) override;
    AdHandle createBanner(const QString& unitId, AdSize size, AdPosition position) override;
    AdHandle createInterstitial(const QString& unitId) override;
    AdHandle createRewarded(const QString& unitId) override;
    void setEvents(AdHandle ad, AdEvents events) override;
    void load(AdHandle ad, const AdRequest& request) override;
    bool isLoaded(AdHandle ad) const override;
    void show(AdHandle ad) override;
    void destroy(AdHandle ad) override;

    // --- the network's switches (any thread)
    void setFill(bool fill);
    void setFailRate(double rate);
    // Called on the SDK's thread after each delivered event (the launch wakes the engine).
    // Set it before the first ad is made.
    void setOnEvent(std::function<void()> onEvent);

    // --- what is going on
    AdState state(AdKind kind) const;  // of the newest live ad of that kind
    AdHandle shown() const;            // the ad on screen, 0 for none
    AdKind kindOf(AdHandle ad) const;
    QString unitIdOf(AdHandle ad) const;
    int loadRequests(AdKind kind) const; // load() calls so far
    size_t liveAds() const;              // made and not destroyed
    bool isManual() const { return settings_.manual; }

    // --- the user (main thread): false when there is nothing to act on
    bool earnReward(); // the video on screen earns its reward (again, if asked twice)
    bool closeShown(); // the ad on screen is closed

    // --- manual time: one frame passes; loads due now complete before it returns
    void step();
    // Waits until every event due has been delivered (manual mode, not on the SDK thread).
    void sync();

    // Stops the SDK's thread; undelivered events are dropped. Called before the app's
    // components go, so that nothing is reported while they are torn down.
    void shutdown();

private:
    using Clock = std::chrono::steady_clock;
    enum class TaskType { LoadDone, Loaded, Failed, Opening, Reward, Closed, Initialized };
    struct Task {
        TaskType type;
        AdHandle ad = 0;
        int serial = 0;          // LoadDone: which load it completes
        quint64 dueFrame = 0;    // manual
        Clock::time_point dueAt{}; // real time
        QString message{};
        std::function<void()> call{}; // Initialized
    };
    struct Ad {
        AdKind kind;
        QString unitId;
        AdEvents events;
        AdState state = AdState::None;
        int serial = 0;
        bool loadAfterClose = false;
    };

    AdHandle create(AdKind kind, const QString& unitId);
    Ad* find(AdHandle ad);
    const Ad* find(AdHandle ad) const;
    void startLoad(AdHandle handle, Ad& ad);
    // Queues a task due in `delayFrames` frames or `delaySeconds` seconds (by mode); mutex_ held.
    void post(Task task, int delayFrames, double delaySeconds);
    void syncIfCaller(std::unique_lock<std::mutex>& lock);
    bool isDue(const Task& task) const;
    bool hasDueTask() const;
    void run();
    void execute(Task task, std::unique_lock<std::mutex>& lock);
    void deliver(const Task& task, std::unique_lock<std::mutex>& lock);
    bool onWorker() const { return std::this_thread::get_id() == workerId_; }

    const Device* device_;
    const AdNetworkSettings settings_;

    mutable std::mutex mutex_; // everything below
    std::condition_variable changed_;
    std::map<AdHandle, Ad> ads_;
    std::deque<Task> tasks_;
    std::map<AdKind, int> loadRequests_;
    std::function<void()> onEvent_;
    std::mt19937 random_;
    AdHandle lastHandle_ = 0;
    AdHandle shown_ = 0;
    bool fill_;
    double failRate_;
    quint64 frame_ = 0;
    bool busy_ = false;
    bool stopping_ = false;

    // Held while a handler runs, so destroy() can wait for it; recursive because a handler
    // may destroy its own ad.
    std::recursive_mutex dispatch_;
    std::thread worker_;
    std::thread::id workerId_;

    SimulatedAdViews* views_ = nullptr; // main thread
};

} // namespace platform
