// The engine itself: scenes loaded by name and the objects that outlive them, one frame of
// the loop (its components' steps and routines) and when the next is due, pause and quit.
#include "Engine.h"

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "Component.h"
#include "EnginePrivate.h"
#include "SettleGuard.h"

namespace engine {

namespace {
Engine* g_engine = nullptr;

QHash<QString, Engine::SceneBuilder>& sceneRegistry()
{
    static QHash<QString, Engine::SceneBuilder> r;
    return r;
}
std::vector<std::function<void()>>& runEndResets()
{
    static std::vector<std::function<void()>> r;
    return r;
}
} // namespace

Engine::Engine(Clock& clock, platform::Services& services, QWidget* screen)
    : clock_(clock), settleGuard_(new SettleGuard(clock, this)), services_(services), screen_(screen), persistentRoot_(new QObject)
{
    Q_ASSERT(!g_engine);
    g_engine = this;
    persistentRoot_->setObjectName(QStringLiteral("DontDestroyOnLoad"));
}

Engine::~Engine()
{
    if (!quit_) quit();
    routines_.clear();
    flushDeletes();
    delete persistentRoot_;
    components_.clear();
    g_engine = nullptr;
    for (auto& reset : runEndResets()) reset();
    forgetEndedLogObservers();
}

Engine& Engine::instance()
{
    Q_ASSERT(g_engine);
    return *g_engine;
}
bool Engine::exists() { return g_engine != nullptr; }

void Engine::registerScene(const QString& name, SceneBuilder builder) { sceneRegistry().insert(name, std::move(builder)); }

void Engine::loadScene(const QString& name)
{
    if (!sceneRoot_ && !ticking_ && !building_)
        loadSceneNow(name);
    else {
        pendingScene_ = name;
        scheduleChanged();
    }
}

void Engine::loadSceneNow(const QString& name)
{
    auto it = sceneRegistry().constFind(name);
    if (it == sceneRegistry().constEnd()) throw std::runtime_error(("unknown scene: " + name).toStdString());
    unloadScene();
    auto* root = new QWidget(screen_);
    root->setObjectName(name);
    if (screen_) root->setGeometry(screen_->rect());
    root->lower();
    sceneRoot_ = root;
    sceneName_ = name;
    beginBuild();
    (*it)(root);
    // Shown once the layout is complete: Qt then shows every widget that was not hidden on
    // purpose, and the widgets of hidden panels are laid out and styled only when their
    // panel first shows.
    root->show();
    endBuild();
}

void Engine::unloadScene()
{
    laterParts_.clear();
    firstShowParts_.clear();
    drawAhead_.clear();
    preparations_.clear();
    if (sceneRoot_) destroyObject(sceneRoot_);
    sceneRoot_ = nullptr;
}

void Engine::dontDestroyOnLoad(QObject* object)
{
    if (!object || isPersistent(object)) return;
    if (auto* w = qobject_cast<QWidget*>(object)) {
        const bool active = isActiveSelf(w);
        const QRect geometry = w->geometry();
        w->setParent(screen_);
        w->setGeometry(geometry);
        w->setProperty("engine_persistent", true);
        if (active) w->show();
    } else {
        object->setParent(persistentRoot_);
    }
}

bool Engine::isPersistent(const QObject* object) const
{
    for (const QObject* o = object; o; o = o->parent())
        if (o == persistentRoot_ || o->property("engine_persistent").toBool()) return true;
    return false;
}

void Engine::tick(double frameSeconds)
{
    if (quit_) return;
    // Work ahead waits for a frame where nothing moves, so that it never lengthens one that
    // shows something moving.
    const bool idle = hasWorkAhead() && !wantsFrames();
    ++ticking_;
    wokenFrameDue_ = false; // this frame checks the woken waits
    if (pendingScene_) {
        const QString name = *pendingScene_;
        pendingScene_.reset();
        loadSceneNow(name);
        // The scene that comes up in this frame keeps its later parts for the next one.
    } else {
        finishBuild();
    }
    ++frameCount_;
    deltaTime_ = frameSeconds;
    time_ += frameSeconds;
    const double now = realtimeSinceStartup();
    for (Component* c : components_)
        if (c->frameDueAt_ >= 0 && c->frameDueAt_ <= now + 1e-9) c->frameDueAt_ = -1;

    const std::vector<Component*> snapshot = components_;
    QSet<Component*> alive(snapshot.begin(), snapshot.end());
    auto live = [&](Component* c) { return alive.contains(c) && !c->destroyed_; };
    for (Component* c : snapshot)
        if (live(c) && c->notifiedEnabled_ && !c->started_) {
            c->started_ = true;
            c->start();
        }
    for (Component* c : snapshot)
        if (live(c) && c->notifiedEnabled_ && c->started_) c->update();
    stepRoutines(false);
    stepRoutines(true);
    if (idle && !pendingScene_) buildAheadStep();
    --ticking_;
    flushDeletes();
    emit frameDone();
}

bool Engine::wantsFrames() const
{
    if (wokenFrameDue_) return true;
    if (clock_.realtime() < framesWantedUntil_) return true;
    if (pendingScene_ || !laterParts_.empty()) return true;
    for (const auto& r : routines_) {
        if (r->done) continue;
        const Wait& w = r->wait();
        if (w.kind == Wait::Kind::Frame || w.kind == Wait::Kind::EndOfFrame) return true;
        if (w.kind == Wait::Kind::Condition && w.polled) return true;
    }
    for (const Component* c : components_)
        if (c->notifiedEnabled_ && !c->started_ && !c->destroyed_) return true;
    return false;
}

double Engine::secondsToNextFrame() const
{
    if (quit_) return std::numeric_limits<double>::infinity();
    if (wantsFrames()) return 0;
    const double now = clock_.realtime();
    double due = std::numeric_limits<double>::infinity();
    for (const auto& r : routines_) {
        if (r->done) continue;
        const Wait& w = r->wait();
        // Frame time runs with real time while the loop runs: a wait for frame time is due
        // after as many real seconds.
        if (w.kind == Wait::Kind::FrameTime) due = std::min(due, r->targetTime - time_);
        if (w.kind == Wait::Kind::RealTime) due = std::min(due, r->targetRealtime - now);
    }
    for (const Component* c : components_)
        if (c->frameDueAt_ >= 0 && c->notifiedEnabled_ && !c->destroyed_) due = std::min(due, c->frameDueAt_ - now);
    // Work ahead: one piece a frame at the display rate until it is done.
    if (hasWorkAhead()) due = std::min(due, 1.0 / 60.0);
    return std::max(0.0, due);
}

void Engine::wantFramesFor(double s)
{
    framesWantedUntil_ = std::max(framesWantedUntil_, clock_.realtime() + s);
    scheduleChanged();
}

void Engine::scheduleChanged()
{
    if (!ticking_ && onWake) onWake();
}

void Engine::setPaused(bool paused)
{
    if (paused_ == paused || quit_) return;
    paused_ = paused;
    const std::vector<Component*> snapshot = components_;
    for (Component* c : snapshot)
        if (!c->destroyed_ && c->notifiedEnabled_) c->onApplicationPause(paused);
}

void Engine::quit()
{
    if (quit_) return;
    quit_ = true;
    const std::vector<Component*> snapshot = components_;
    for (Component* c : snapshot)
        if (!c->destroyed_) emit c->quitting();
    for (Component* c : snapshot)
        if (!c->destroyed_ && c->awoken_) c->onApplicationQuit();
    unloadScene();
    const QObjectList persistent = persistentRoot_->children();
    for (QObject* o : persistent) destroyObject(o);
    if (screen_) {
        const QObjectList onScreen = screen_->children();
        for (QObject* o : onScreen)
            if (o->property("engine_persistent").toBool()) destroyObject(o);
    }
    const std::vector<Component*> rest = components_;
    for (Component* c : rest) unregisterComponent(c);
    routines_.clear();
    flushDeletes();
}

void Engine::onRunEnd(std::function<void()> reset) { runEndResets().push_back(std::move(reset)); }

void Engine::wake()
{
    QMetaObject::invokeMethod(
        this, [this] {
            wokenFrameDue_ = true;
            if (onWake) onWake();
        },
        Qt::QueuedConnection);
}

void Engine::flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace engine
