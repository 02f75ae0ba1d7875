/*
 * Plays an ad network on one worker thread fed by a task queue. Calls such as load() and show()
 * change the ad records under mutex_ and post tasks; run() takes out a due task, execute() settles
 * the outcome of a load, and deliver() calls the app's handlers. Handlers run with mutex_ released
 * and dispatch_ held, so they may call back into the SDK. Where both locks are needed, dispatch_
 * is taken before mutex_. In manual mode time is a frame counter moved by step(), and a caller off
 * the worker waits in syncIfCaller() until nothing due is left.
 */
#include "SimulatedAdSdk.h"

#include <QFileInfo>
#include <cmath>
#include <QSettings>
#include <QThread>
#include <QWidget>

#include "SimulatedAdViews.h"
#include "services/Device.h"
#include "services/OwnFiles.h"

namespace platform {

QString adStateName(AdState state)
{
    switch (state) {
    case AdState::None: return QStringLiteral("none");
    case AdState::Loading: return QStringLiteral("loading");
    case AdState::Loaded: return QStringLiteral("loaded");
    case AdState::Showing: return QStringLiteral("showing");
    }
    // Reached only by a value outside the enumeration, since the switch returns for each named
    // state.
    return QStringLiteral("none");
}

AdNetworkSettings AdNetworkSettings::fromIni(const QString& path)
{
    // Starts with the defaults, which each read below falls back to. `manual` is not read here, so
    // a file cannot switch the mode.
    AdNetworkSettings s;
    // The game's own settings say, in one line, why a file that is no regular file is not read.
    if (!QFileInfo::exists(path) || !platform::fileProblem(path, 1 << 20).isEmpty()) return s;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("adnetwork"));
    // Numbers outside their range are pulled into it: the timers become milliseconds in an
    // int, and an hour is more than any ad takes. Text that is no finite number keeps the
    // default.
    auto number = [&ini](const char* key, double fallback, double lo, double hi) {
        bool ok = false;
        const double v = ini.value(QLatin1String(key)).toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
    };
    constexpr double kMaxSeconds = 3600;
    s.fill = ini.value(QStringLiteral("fill"), s.fill).toBool();
    // For example, failRate=1.5 becomes 1, while failRate=abc leaves the default 0.
    s.failRate = number("failRate", s.failRate, 0.0, 1.0);
    s.offline = ini.value(QStringLiteral("offline"), s.offline).toBool();
    s.loadSeconds = number("loadSeconds", s.loadSeconds, 0.0, kMaxSeconds);
    s.closeDelaySeconds = number("closeDelaySeconds", s.closeDelaySeconds, 0.0, kMaxSeconds);
    s.videoSeconds = number("videoSeconds", s.videoSeconds, 1.0, kMaxSeconds);
    // Parsed as a double and then cut to an int, so 2.7 gives 2. The lower bound of 1 means a load
    // from a file's settings needs at least one step().
    s.loadFrames = int(number("loadFrames", s.loadFrames, 1, 100000));
    s.reward.amount = number("rewardAmount", s.reward.amount, -1e9, 1e9);
    s.reward.type = ini.value(QStringLiteral("rewardType"), s.reward.type).toString();
    // Text that is no unsigned number gives 0, which asks for a random seed.
    s.seed = ini.value(QStringLiteral("seed"), s.seed).toUInt();
    return s;
}

// settings_ is declared before random_, fill_ and failRate_, so these read the moved-in settings
// and not the emptied parameter. fill_ and failRate_ are copies because the switches change them
// at run time, whereas settings_ is const and is read without the lock.
SimulatedAdSdk::SimulatedAdSdk(const Device* device, AdNetworkSettings settings, QWidget* host)
    : device_(device), settings_(std::move(settings)), random_(settings_.seed ? settings_.seed : std::random_device{}()),
      fill_(settings_.fill), failRate_(settings_.failRate)
{
    // Made before the worker starts, because execute() reads views_ on that thread.
    if (host) views_ = new SimulatedAdViews(host, *this, settings_);
    worker_ = std::thread([this] { run(); });
    workerId_ = worker_.get_id();
}

SimulatedAdSdk::~SimulatedAdSdk()
{
    // The worker must have ended before the views go, as a load completing there may still ask for
    // a banner.
    shutdown();
    delete views_;
}

void SimulatedAdSdk::shutdown()
{
    {
        std::lock_guard lock(mutex_);
        // A repeated call has nothing to do once the worker is joined. If the first call came from
        // a handler, the thread is still joinable, so a later call from outside goes on and joins
        // it.
        if (stopping_ && !worker_.joinable()) return;
        stopping_ = true;
        tasks_.clear();
    }
    changed_.notify_all();
    // A thread cannot join itself, so a call from a handler only sets the flag, and run() ends
    // when that handler returns. From elsewhere, the join waits for a running handler to finish,
    // so neither dispatch_ nor any other lock it needs may be held here.
    if (worker_.joinable() && !onWorker()) worker_.join();
}

// ---------------------------------------------------------------- ads

AdHandle SimulatedAdSdk::create(AdKind kind, const QString& unitId)
{
    std::lock_guard lock(mutex_);
    // Handles count up from 1, which leaves 0 free to mean "no ad" in shown_ and makes find(0)
    // return null.
    const AdHandle handle = ++lastHandle_;
    ads_[handle] = Ad{kind, unitId, {}, AdState::None, 0, false};
    return handle;
}

// Size and position are dropped: the views give every banner the same strip at the bottom.
AdHandle SimulatedAdSdk::createBanner(const QString& unitId, AdSize, AdPosition) { return create(AdKind::Banner, unitId); }
AdHandle SimulatedAdSdk::createInterstitial(const QString& unitId) { return create(AdKind::Interstitial, unitId); }
AdHandle SimulatedAdSdk::createRewarded(const QString& unitId) { return create(AdKind::Rewarded, unitId); }

SimulatedAdSdk::Ad* SimulatedAdSdk::find(AdHandle ad)
{
    auto it = ads_.find(ad);
    return it == ads_.end() ? nullptr : &it->second;
}

const SimulatedAdSdk::Ad* SimulatedAdSdk::find(AdHandle ad) const
{
    auto it = ads_.find(ad);
    return it == ads_.end() ? nullptr : &it->second;
}

void SimulatedAdSdk::setEvents(AdHandle ad, AdEvents events)
{
    std::lock_guard lock(mutex_);
    if (Ad* a = find(ad)) a->events = std::move(events);
}

void SimulatedAdSdk::initialize(const QString&, std::function<void()> completed)
{
    std::unique_lock lock(mutex_);
    Task task{TaskType::Initialized};
    task.call = std::move(completed);
    // Completion is due after one frame or 0.2 seconds. There is no wait here, so in manual mode
    // the callback comes with a later step().
    post(std::move(task), 1, 0.2);
}

void SimulatedAdSdk::load(AdHandle handle, const AdRequest&)
{
    std::unique_lock lock(mutex_);
    Ad* ad = find(handle);
    if (!ad) return;
    // Counted before the state is looked at, so requests put off until the ad closes count too;
    // those for an unknown handle do not.
    ++loadRequests_[ad->kind];
    if (ad->state == AdState::Showing) {
        // A real SDK would not swap the ad under the viewer: load once it has closed.
        ad->loadAfterClose = true;
        return;
    }
    startLoad(handle, *ad);
    syncIfCaller(lock);
}

void SimulatedAdSdk::startLoad(AdHandle handle, Ad& ad)
{
    ad.state = AdState::Loading;
    Task task{TaskType::LoadDone, handle};
    // Two loads in a row leave the ad at serial 2. The first LoadDone carries 1 and is dropped in
    // execute(), so the app hears one outcome, not two.
    task.serial = ++ad.serial; // a newer load supersedes one still under way
    post(std::move(task), settings_.loadFrames, settings_.loadSeconds);
}

bool SimulatedAdSdk::isLoaded(AdHandle handle) const
{
    std::lock_guard lock(mutex_);
    const Ad* ad = find(handle);
    return ad && ad->state == AdState::Loaded;
}

void SimulatedAdSdk::show(AdHandle handle)
{
    AdKind kind;
    {
        std::unique_lock lock(mutex_);
        Ad* ad = find(handle);
        // Banners are refused because execute() puts them up when they load. A non-zero shown_
        // keeps a second full-screen ad from opening over the first.
        if (!ad || ad->state != AdState::Loaded || ad->kind == AdKind::Banner || shown_) return;
        ad->state = AdState::Showing;
        shown_ = handle;
        kind = ad->kind;
        post({TaskType::Opening, handle}, 0, 0);
        syncIfCaller(lock);
    }
    // mutex_ is released by now, so no widget is built while the worker is kept waiting for it.
    if (views_) views_->showFullScreen(handle, kind);
}

void SimulatedAdSdk::destroy(AdHandle handle)
{
    // Waits for a handler of any ad that is running on the SDK's thread right now.
    std::lock_guard dispatching(dispatch_);
    bool wasShown = false;
    bool wasBanner = false;
    {
        std::lock_guard lock(mutex_);
        Ad* ad = find(handle);
        if (!ad) return;
        wasBanner = ad->kind == AdKind::Banner;
        // Gone for good: a handle is never used again, and an app that keeps asking for new
        // ads must not leave a growing list behind.
        ads_.erase(handle);
        // Tasks still queued for the ad go with it. One already taken out by the worker is dropped
        // later, when find() no longer knows the handle.
        std::erase_if(tasks_, [handle](const Task& t) { return t.ad == handle; });
        if (shown_ == handle) {
            shown_ = 0;
            wasShown = true;
        }
    }
    if (views_ && (wasShown || wasBanner)) views_->remove(handle);
}

// ---------------------------------------------------------------- switches and state

void SimulatedAdSdk::setFill(bool fill)
{
    std::lock_guard lock(mutex_);
    // Read when a load completes, so the switch also affects loads already under way; the same
    // goes for the failure rate.
    fill_ = fill;
}

void SimulatedAdSdk::setFailRate(double rate)
{
    std::lock_guard lock(mutex_);
    failRate_ = std::clamp(rate, 0.0, 1.0);
}

void SimulatedAdSdk::setOnEvent(std::function<void()> onEvent)
{
    std::lock_guard lock(mutex_);
    onEvent_ = std::move(onEvent);
}

AdState SimulatedAdSdk::state(AdKind kind) const
{
    std::lock_guard lock(mutex_);
    // Handles only grow and the map is sorted by them, so the first match from the back is the
    // newest ad of the kind.
    for (auto it = ads_.rbegin(); it != ads_.rend(); ++it)
        if (it->second.kind == kind) return it->second.state;
    return AdState::None;
}

AdHandle SimulatedAdSdk::shown() const
{
    std::lock_guard lock(mutex_);
    return shown_;
}

AdKind SimulatedAdSdk::kindOf(AdHandle handle) const
{
    std::lock_guard lock(mutex_);
    auto it = ads_.find(handle);
    // An unknown handle also yields Banner, so the result alone does not prove that the ad exists.
    return it == ads_.end() ? AdKind::Banner : it->second.kind;
}

size_t SimulatedAdSdk::liveAds() const
{
    std::lock_guard lock(mutex_);
    return ads_.size();
}

QString SimulatedAdSdk::unitIdOf(AdHandle handle) const
{
    std::lock_guard lock(mutex_);
    auto it = ads_.find(handle);
    return it == ads_.end() ? QString() : it->second.unitId;
}

int SimulatedAdSdk::loadRequests(AdKind kind) const
{
    std::lock_guard lock(mutex_);
    auto it = loadRequests_.find(kind);
    return it == loadRequests_.end() ? 0 : it->second;
}

// ---------------------------------------------------------------- the user

bool SimulatedAdSdk::earnReward()
{
    std::unique_lock lock(mutex_);
    const Ad* ad = find(shown_);
    if (!ad || ad->kind != AdKind::Rewarded) return false;
    // Copied because syncIfCaller() may release mutex_ while it waits, and a handler can change
    // shown_ meanwhile.
    const AdHandle handle = shown_;
    post({TaskType::Reward, handle}, 0, 0);
    syncIfCaller(lock);
    lock.unlock();
    if (views_) views_->rewardEarned(handle);
    return true;
}

bool SimulatedAdSdk::closeShown()
{
    AdHandle handle;
    {
        std::unique_lock lock(mutex_);
        Ad* ad = find(shown_);
        if (!ad) return false;
        handle = shown_;
        // Cleared before the closed event goes out, so its handler can already show another ad.
        // The closed ad falls back to None and must be loaded again before it can be shown.
        shown_ = 0;
        ad->state = AdState::None;
        if (ad->loadAfterClose) {
            ad->loadAfterClose = false;
            startLoad(handle, *ad);
        }
        post({TaskType::Closed, handle}, 0, 0);
    }
    if (views_) views_->remove(handle);
    // The wait comes only after the view is removed, and takes a new lock because the first was
    // given up for that call.
    std::unique_lock lock(mutex_);
    syncIfCaller(lock);
    return true;
}

// ---------------------------------------------------------------- time and the thread

void SimulatedAdSdk::post(Task task, int delayFrames, double delaySeconds)
{
    if (stopping_) return;
    // Both due marks are filled in and isDue() reads the one for the mode. With loadFrames at 2, a
    // load posted in frame 5 is due in frame 7, at the second step().
    task.dueFrame = frame_ + quint64(std::max(0, delayFrames));
    task.dueAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds));
    tasks_.push_back(std::move(task));
    changed_.notify_all();
}

void SimulatedAdSdk::syncIfCaller(std::unique_lock<std::mutex>& lock)
{
    // The worker must not wait here: busy_ stays true until its own handler returns, so it would
    // wait for itself.
    if (!settings_.manual || onWorker()) return;
    // Waiting releases the lock so that the worker can run. Tasks a handler posts as due at once
    // are waited for as well.
    changed_.wait(lock, [this] { return stopping_ || (!busy_ && !hasDueTask()); });
}

void SimulatedAdSdk::sync()
{
    std::unique_lock lock(mutex_);
    syncIfCaller(lock);
}

void SimulatedAdSdk::step()
{
    std::unique_lock lock(mutex_);
    ++frame_;
    changed_.notify_all();
    syncIfCaller(lock);
}

bool SimulatedAdSdk::isDue(const Task& task) const
{
    return settings_.manual ? task.dueFrame <= frame_ : task.dueAt <= Clock::now();
}

bool SimulatedAdSdk::hasDueTask() const
{
    return std::any_of(tasks_.begin(), tasks_.end(), [this](const Task& t) { return isDue(t); });
}

void SimulatedAdSdk::run()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // Takes the first due task in posting order, not the one due earliest, so events posted
        // with no delay keep their order.
        auto due = std::find_if(tasks_.begin(), tasks_.end(), [this](const Task& t) { return isDue(t); });
        if (due == tasks_.end()) {
            if (settings_.manual || tasks_.empty()) {
                // Manual time moves only through step(), so there is no moment to wake at by
                // itself. A wakeup without cause just goes round the loop again.
                changed_.wait(lock);
            } else {
                auto next = std::min_element(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) { return a.dueAt < b.dueAt; });
                changed_.wait_until(lock, next->dueAt);
            }
            continue;
        }
        Task task = std::move(*due);
        tasks_.erase(due);
        // Set before execute() gives up mutex_: the task has left the queue, and without the flag
        // syncIfCaller() would return while its handler still runs.
        busy_ = true;
        execute(std::move(task), lock);
        busy_ = false;
        changed_.notify_all();
    }
}

void SimulatedAdSdk::execute(Task task, std::unique_lock<std::mutex>& lock)
{
    if (task.type == TaskType::Initialized) {
        auto call = std::move(task.call);
        lock.unlock();
        if (call) call();
        lock.lock();
        return;
    }
    if (task.type == TaskType::LoadDone) {
        Ad* ad = find(task.ad);
        if (!ad || ad->serial != task.serial || ad->state != AdState::Loading) return;
        // Decided when the load completes, as a network would.
        const bool reachable = device_ && device_->isNetworkReachable();
        // The draw lies in [0, 1), so a rate of 0.25 fails draws below 0.25, and 0 fails none.
        // With fill off no number is drawn, which leaves the seeded sequence where it was.
        const bool filled = fill_ && std::uniform_real_distribution<double>(0, 1)(random_) >= failRate_;
        if (reachable && filled) {
            ad->state = AdState::Loaded;
            task.type = TaskType::Loaded;
        } else {
            ad->state = AdState::None;
            task.type = TaskType::Failed;
            task.message = reachable ? QStringLiteral("No fill") : QStringLiteral("Network Error");
        }
        const bool banner = ad->kind == AdKind::Banner && task.type == TaskType::Loaded;
        if (banner && views_) views_->showBanner(task.ad); // queued over to the main thread
    }
    deliver(task, lock);
}

void SimulatedAdSdk::deliver(const Task& task, std::unique_lock<std::mutex>& lock)
{
    // destroy() holds dispatch_ and then takes mutex_. Taking dispatch_ here with mutex_ still
    // held would let the two threads block each other.
    lock.unlock();
    {
        std::lock_guard dispatching(dispatch_);
        lock.lock();
        // Looked up again, as the ad may have been destroyed while no lock was held. The handlers
        // are copied so that they can run unlocked even if setEvents() replaces them.
        const Ad* ad = find(task.ad);
        const bool live = ad != nullptr;
        AdEvents events = live ? ad->events : AdEvents{};
        const AdReward reward = settings_.reward;
        auto onEvent = onEvent_;
        lock.unlock();
        if (live) {
            switch (task.type) {
            case TaskType::Loaded: if (events.loaded) events.loaded(task.ad); break;
            case TaskType::Failed: if (events.failedToLoad) events.failedToLoad(task.ad, task.message); break;
            case TaskType::Opening: if (events.opening) events.opening(task.ad); break;
            case TaskType::Reward: if (events.earnedReward) events.earnedReward(task.ad, reward); break;
            case TaskType::Closed: if (events.closed) events.closed(task.ad); break;
            case TaskType::LoadDone:
            case TaskType::Initialized: break;
            }
            if (onEvent) onEvent();
        }
    }
    // execute() and run() expect mutex_ to be held again on return.
    lock.lock();
}

} // namespace platform
