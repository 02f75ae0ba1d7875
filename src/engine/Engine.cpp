#include "Engine.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLayout>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <limits>
#include <mutex>

#include "Component.h"
#include "SettleGuard.h"

namespace engine {

struct RoutineState {
    Routine::Handle handle;
    QPointer<Component> owner;
    bool done = false;
    quint64 targetFrame = 0;
    double targetTime = 0;
    double targetRealtime = 0;

    ~RoutineState()
    {
        if (handle) handle.destroy();
    }
    const Wait& wait() const { return handle.promise().wait; }
};

namespace {
Engine* g_engine = nullptr;

QHash<QString, Engine::SceneBuilder>& sceneRegistry()
{
    static QHash<QString, Engine::SceneBuilder> r;
    return r;
}
QHash<QString, Engine::TemplateBuilder>& templateRegistry()
{
    static QHash<QString, Engine::TemplateBuilder> r;
    return r;
}
std::vector<std::function<void()>>& runEndResets()
{
    static std::vector<std::function<void()>> r;
    return r;
}
struct LogObserver {
    QPointer<QObject> owner;
    std::function<void(const QString&)> fn;
};
std::vector<LogObserver>& logObservers()
{
    static std::vector<LogObserver> r;
    return r;
}
// The log is written from other threads too (an SDK reporting its events).
std::mutex& logMutex()
{
    static std::mutex m;
    return m;
}

const char* kInactive = "engine_inactive";

} // namespace

// ---------------------------------------------------------------- scene objects

bool isActiveSelf(const QObject* object)
{
    if (!object) return false;
    if (auto* w = qobject_cast<const QWidget*>(object))
        return !(w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden));
    return !object->property(kInactive).toBool();
}

bool isActiveInHierarchy(const QObject* object)
{
    if (!object) return false;
    for (const QObject* o = object; o; o = o->parent()) {
        if (qobject_cast<const Component*>(o)) continue;
        if (!isActiveSelf(o)) return false;
        // A top-level window that is merely not shown yet (or minimised) does not make
        // the scene inactive; only explicit hiding does.
    }
    return true;
}

namespace {
void applyActiveSelf(QObject* object, bool active)
{
    if (auto* w = qobject_cast<QWidget*>(object))
        w->setVisible(active);
    else
        object->setProperty(kInactive, active ? QVariant() : QVariant(true));
}
} // namespace

void setActive(QObject* object, bool active)
{
    if (!object) return;
    std::function<void()> part;
    if (active && Engine::exists() && Engine::instance().takeFirstShowPart(object, &part)) {
        // Built while still hidden, so that its components are created (and see their
        // references) as the object shows, like those of a scene that was there all along;
        // the end of the build creates and enables every component now active.
        auto& e = Engine::instance();
        e.beginBuild();
        part();
        applyActiveSelf(object, true);
        e.endBuild();
        return;
    }
    if (isActiveSelf(object) == active) return;
    const bool before = isActiveInHierarchy(object);
    applyActiveSelf(object, active);
    const bool after = isActiveInHierarchy(object);
    if (before != after && Engine::exists()) Engine::instance().notifyActivation(object, after);
}

QObject* createObject(const QString& name, QObject* parent)
{
    if (!parent && Engine::exists()) parent = Engine::instance().sceneRoot();
    auto* o = new QObject(parent);
    o->setObjectName(name);
    return o;
}

void destroy(Component* component)
{
    if (!component || component->isDestroyed()) return;
    if (Engine::exists()) Engine::instance().unregisterComponent(component);
    component->setParent(nullptr);
    component->deleteLater();
}

void destroyObject(QObject* object)
{
    if (!object) return;
    if (Engine::exists()) Engine::instance().unregisterComponentsUnder(object);
    if (auto* w = qobject_cast<QWidget*>(object)) {
        w->hide();
        w->setParent(nullptr);
    } else {
        object->setParent(nullptr);
    }
    object->deleteLater();
}

// ---------------------------------------------------------------- components

Component::Component() = default;

Component::~Component()
{
    if (!destroyed_ && Engine::exists()) {
        // Deleted behind the engine's back (e.g. by Qt with its parent): forget it without hooks.
        destroyed_ = true;
        Engine::instance().forgetComponent(this);
    }
}

QWidget* Component::widget() const { return qobject_cast<QWidget*>(parent()); }

void Component::setEnabled(bool enabled)
{
    if (enabledSelf_ == enabled) return;
    enabledSelf_ = enabled;
    if (!Engine::exists() || destroyed_) return;
    if (enabled && isActiveInHierarchy(object())) Engine::instance().notifyActivation(this, true);
    if (!enabled && notifiedEnabled_) Engine::instance().notifyActivation(this, false);
}

RoutineRef Component::startRoutine(Routine routine) { return RoutineRef(Engine::instance().startRoutine(this, std::move(routine))); }

namespace {
Routine delayedCall(std::function<void()> call, double delay)
{
    co_await seconds(delay);
    call();
}
} // namespace

void Component::invoke(std::function<void()> call, double delaySeconds) { startRoutine(delayedCall(std::move(call), delaySeconds)); }

void Component::requestFrameIn(double seconds)
{
    if (!Engine::exists()) return;
    auto& e = Engine::instance();
    frameDueAt_ = e.realtimeSinceStartup() + std::max(0.0, seconds);
    e.scheduleChanged();
}

void Component::setDrawsOverlay(bool draws) { drawsOverlay_ = draws; }
void Component::requestOverlayRepaint()
{
    if (Engine::exists()) Engine::instance().requestOverlayRepaint();
}

bool RoutineRef::done() const { return !state_ || state_->done; }
void RoutineRef::stop()
{
    if (state_) state_->done = true;
}
Wait finished(RoutineRef routine)
{
    return until([routine] { return routine.done(); });
}

// ---------------------------------------------------------------- engine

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
    std::lock_guard<std::mutex> lock(logMutex());
    auto& obs = logObservers();
    obs.erase(std::remove_if(obs.begin(), obs.end(), [](const LogObserver& o) { return !o.owner; }), obs.end());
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

void Engine::buildNextFrame(std::function<void()> part)
{
    laterParts_.push_back(std::move(part));
    scheduleChanged();
}

namespace {
// Widgets that a later part adds under widgets already on screen are not shown by Qt on its
// own; show them as the layout left them (active unless hidden on purpose).
void showAddedWidgets(QWidget* parent)
{
    if (!parent || !parent->isVisible()) return;
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow()) continue;
        const bool explicitlyHidden = w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden);
        if (explicitlyHidden) continue;
        if (!w->isVisible()) w->show();
        else showAddedWidgets(w);
    }
}
} // namespace

void Engine::finishBuild()
{
    while (!laterParts_.empty()) {
        std::vector<std::function<void()>> parts;
        parts.swap(laterParts_);
        // Building and showing what was hidden must not move the keyboard focus that the
        // shown screen has set.
        QWidget* window = sceneRoot_ ? sceneRoot_->window() : nullptr;
        QPointer<QWidget> focused = window ? window->focusWidget() : nullptr;
        beginBuild();
        for (auto& part : parts) part();
        showAddedWidgets(sceneRoot_);
        if (focused && window->focusWidget() != focused) focused->setFocus(Qt::OtherFocusReason);
        endBuild();
    }
}

void Engine::buildOnFirstShow(QObject* object, std::function<void()> part) { firstShowParts_.emplace_back(object, std::move(part)); }

bool Engine::takeFirstShowPart(QObject* object, std::function<void()>* part)
{
    for (auto it = firstShowParts_.begin(); it != firstShowParts_.end(); ++it)
        if (it->first == object) {
            *part = std::move(it->second);
            firstShowParts_.erase(it);
            return true;
        }
    return false;
}

QObject* Engine::buildNextFirstShowPart()
{
    while (!firstShowParts_.empty()) {
        auto [object, part] = std::move(firstShowParts_.front());
        firstShowParts_.erase(firstShowParts_.begin());
        if (!object) continue;
        beginBuild();
        part();
        endBuild();
        return object;
    }
    return nullptr;
}

void Engine::buildEverything()
{
    finishBuild();
    while (buildNextFirstShowPart()) {
    }
}

void Engine::buildAheadWhenIdle(bool on)
{
    buildAhead_ = on;
    scheduleChanged();
}

void Engine::prepareWhenIdle(QObject* owner, std::function<bool()> piece, QWidget* draw)
{
    if (!owner) return;
    preparations_.erase(std::remove_if(preparations_.begin(), preparations_.end(), [owner](const Preparation& p) { return p.owner == owner; }),
                        preparations_.end());
    preparations_.push_back({owner, std::move(piece), draw});
    scheduleChanged();
}

bool Engine::hasWorkAhead() const
{
    if (!buildAhead_) return false;
    for (const auto& w : drawAhead_)
        if (w) return true;
    for (const auto& p : preparations_)
        if (p.owner) return true;
    for (const auto& [object, part] : firstShowParts_)
        if (object) return true;
    return false;
}

namespace {
// The widgets under `w` hidden on purpose (sub-panels, dialogs), the outermost first: a
// drawing of `w` leaves them out, and each is laid out and styled by a drawing of its own.
void collectHidden(QWidget* w, std::vector<QPointer<QWidget>>& out)
{
    for (QObject* child : w->children()) {
        auto* c = qobject_cast<QWidget*>(child);
        if (!c || c->isWindow()) continue;
        if (c->isHidden()) out.emplace_back(c);
        collectHidden(c, out);
    }
}

// Activates the layouts under `w`, the innermost first. A layout that lays its widget out
// tells the layout around it to do so again; a drawing lays them out the outermost first,
// so those around are left to redo, which Qt leaves for the widget's showing while it is
// hidden. From the inside out each is laid out once and stays so.
void settleLayouts(QWidget* w)
{
    for (QObject* child : w->children())
        if (auto* c = qobject_cast<QWidget*>(child); c && !c->isWindow() && !c->isHidden()) settleLayouts(c);
    if (QLayout* layout = w->layout()) layout->activate();
}

// Qt keeps the moves and resizes of a hidden widget for its showing, which then sends them
// all at once: the rows of a list laid out ahead would answer them (a scroll area measuring
// its content again for each) on the tap that shows them. Sent here instead, in the still
// frame, as Qt sends them: the move, then the resize, each widget before its children (whose
// geometry its answer may set). Whether there were any.
bool sendPendingGeometry(QWidget* w)
{
    bool sent = false;
    if (w->testAttribute(Qt::WA_PendingMoveEvent)) {
        QMoveEvent move(w->pos(), w->pos());
        QCoreApplication::sendEvent(w, &move);
        w->setAttribute(Qt::WA_PendingMoveEvent, false);
        sent = true;
    }
    if (w->testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent resize(w->size(), QSize());
        QCoreApplication::sendEvent(w, &resize);
        w->setAttribute(Qt::WA_PendingResizeEvent, false);
        sent = true;
    }
    for (QObject* child : w->children())
        if (auto* c = qobject_cast<QWidget*>(child); c && !c->isWindow() && !c->isHidden()) sent = sendPendingGeometry(c) || sent;
    return sent;
}

// Lays `w` out as it will show and answers the moves and resizes that leaves, and what they
// set off in turn (a list that a drawing or a row arranged anew asks to lay out again), a
// few rounds at most.
void settleGeometry(QWidget* w)
{
    settleLayouts(w);
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        settleLayouts(w);
        if (!sendPendingGeometry(w)) break;
    }
}
} // namespace

void Engine::buildAheadStep()
{
    while (!drawAhead_.empty()) {
        QPointer<QWidget> w = drawAhead_.front();
        drawAhead_.erase(drawAhead_.begin());
        if (!w || w->isVisible() || w->size().isEmpty()) continue;
        // Drawn out of sight: Qt styles the widgets and lays them out for it, and each
        // widget paints once, as in a first showing. Into a single pixel: what it paints is
        // not wanted, and a picture of the whole panel would cost megabytes for a moment.
        static QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
        w->render(&pixel);
        settleGeometry(w);
        return;
    }
    while (!preparations_.empty()) {
        if (!preparations_.front().owner) {
            preparations_.erase(preparations_.begin());
            continue;
        }
        // The piece may ask for more work ahead (for its owner too): it is taken off first.
        Preparation p = std::move(preparations_.front());
        preparations_.erase(preparations_.begin());
        if (!p.piece()) {
            if (p.owner && std::none_of(preparations_.begin(), preparations_.end(), [&](const Preparation& q) { return q.owner == p.owner; }))
                preparations_.insert(preparations_.begin(), std::move(p));
        } else if (p.draw) {
            drawAhead_.emplace_back(p.draw);
        }
        return;
    }
    if (auto* w = qobject_cast<QWidget*>(buildNextFirstShowPart())) {
        drawAhead_.emplace_back(w);
        collectHidden(w, drawAhead_);
    }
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

void Engine::registerTemplate(const QString& path, TemplateBuilder builder) { templateRegistry().insert(path, std::move(builder)); }
bool Engine::hasTemplate(const QString& path) { return templateRegistry().contains(path); }

QWidget* Engine::instantiate(const QString& path, QWidget* parent)
{
    auto it = templateRegistry().constFind(path);
    if (it == templateRegistry().constEnd()) return nullptr;
    beginBuild();
    QWidget* copy = (*it)(parent);
    endBuild();
    return copy;
}

std::optional<QByteArray> Engine::loadText(const QString& path) const
{
    if (auto it = textOverrides_.constFind(path); it != textOverrides_.constEnd()) return *it;
    return loadBuiltInText(path);
}

std::optional<QByteArray> Engine::loadBuiltInText(const QString& path)
{
    for (const char* ext : {"", ".csv", ".txt", ".json"}) {
        QFile f(QStringLiteral(":/assets/") + path + QLatin1String(ext));
        if (f.exists() && f.open(QIODevice::ReadOnly)) return f.readAll();
    }
    return std::nullopt;
}

void Engine::overrideText(const QString& path, QByteArray content) { textOverrides_.insert(path, std::move(content)); }

void Engine::endBuild()
{
    if (--building_ > 0) return;
    const std::vector<Component*> snapshot = components_;
    for (Component* c : snapshot) {
        if (c->destroyed_ || !isActiveInHierarchy(c->object())) continue;
        if (!c->awoken_) awaken(c);
        if (!c->destroyed_ && c->enabledSelf_ && !c->notifiedEnabled_ && isActiveInHierarchy(c->object())) enable(c);
    }
}

void Engine::registerComponent(Component* c)
{
    c->order_ = ++order_;
    components_.push_back(c);
    if (building_ || !isActiveInHierarchy(c->object())) return;
    awaken(c);
    if (!c->destroyed_ && c->enabledSelf_ && isActiveInHierarchy(c->object())) enable(c);
}

void Engine::awaken(Component* c)
{
    c->awoken_ = true;
    c->awake();
}

void Engine::enable(Component* c)
{
    c->notifiedEnabled_ = true;
    c->onEnable();
    // Its start (and first update) belong to the next frame.
    if (!c->started_) scheduleChanged();
}

void Engine::disable(Component* c)
{
    c->notifiedEnabled_ = false;
    c->onDisable();
}

void Engine::unregisterComponent(Component* c)
{
    if (c->destroyed_) return;
    destroyComponentHooks(c);
    components_.erase(std::remove(components_.begin(), components_.end(), c), components_.end());
}

void Engine::forgetComponent(Component* c)
{
    components_.erase(std::remove(components_.begin(), components_.end(), c), components_.end());
}

void Engine::destroyComponentHooks(Component* c)
{
    if (c->notifiedEnabled_) disable(c);
    c->destroyed_ = true;
    emit c->destroying();
    if (c->awoken_) c->onDestroy();
    for (auto& r : routines_)
        if (r->owner == c) r->done = true;
}

std::vector<Component*> Engine::componentsUnder(QObject* object) const
{
    // The object's own subtree, not every component of the scene: showing a row of a list
    // looks at that row only. The hooks still run in the order the components were made.
    QList<Component*> found = object->findChildren<Component*>();
    if (auto* self = qobject_cast<Component*>(object)) found.prepend(self);
    std::vector<Component*> inside;
    inside.reserve(found.size());
    for (Component* c : found)
        if (c->order_ && !c->destroyed_) inside.push_back(c); // registered and still alive
    std::sort(inside.begin(), inside.end(), [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    return inside;
}

void Engine::unregisterComponentsUnder(QObject* object)
{
    const std::vector<Component*> inside = componentsUnder(object);
    for (Component* c : inside)
        if (!c->destroyed_) destroyComponentHooks(c);
    // One pass over the engine's list rather than one per component.
    components_.erase(std::remove_if(components_.begin(), components_.end(), [](const Component* c) { return c->destroyed_; }), components_.end());
}

void Engine::notifyActivation(QObject* object, bool nowActive)
{
    const std::vector<Component*> inside = componentsUnder(object);
    for (Component* c : inside) {
        if (c->destroyed_) continue;
        if (nowActive) {
            if (building_ || !isActiveInHierarchy(c->object())) continue;
            if (!c->awoken_) awaken(c);
            if (!c->destroyed_ && c->enabledSelf_ && !c->notifiedEnabled_ && isActiveInHierarchy(c->object())) enable(c);
        } else if (c->notifiedEnabled_ && (!isActiveInHierarchy(c->object()) || !c->enabledSelf_)) {
            disable(c);
        }
    }
}

namespace {
void armWait(RoutineState& r, const Engine& e)
{
    const Wait& w = r.wait();
    switch (w.kind) {
    case Wait::Kind::Frame: r.targetFrame = e.frameCount() + 1; break;
    case Wait::Kind::FrameTime: r.targetTime = e.time() + w.amount; break;
    case Wait::Kind::RealTime: r.targetRealtime = e.realtimeSinceStartup() + w.amount; break;
    case Wait::Kind::EndOfFrame:
    case Wait::Kind::Condition: break;
    }
}

// Resumes the routine once; returns false when it has ended.
bool resume(RoutineState& r, const Engine& e)
{
    r.handle.resume();
    auto& p = r.handle.promise();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& ex) {
            qWarning("routine ended by an exception: %s", ex.what());
        } catch (...) {
            qWarning("routine ended by an exception");
        }
        p.error = nullptr;
        return false;
    }
    if (r.handle.done()) return false;
    armWait(r, e);
    return true;
}
} // namespace

std::shared_ptr<RoutineState> Engine::startRoutine(Component* owner, Routine routine)
{
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.release();
    state->owner = owner;
    if (!state->handle) {
        state->done = true;
        return state;
    }
    routines_.push_back(state);
    if (!resume(*state, *this)) state->done = true;
    scheduleChanged();
    return state;
}

bool Engine::resumeIfReady(RoutineState& r, bool endOfFrame)
{
    if (r.done) return false;
    if (!r.owner || r.owner->destroyed_) {
        r.done = true;
        return false;
    }
    const Wait& w = r.wait();
    bool ready = false;
    switch (w.kind) {
    case Wait::Kind::Frame: ready = !endOfFrame && frameCount_ >= r.targetFrame; break;
    case Wait::Kind::FrameTime: ready = !endOfFrame && time_ >= r.targetTime - 1e-9; break;
    case Wait::Kind::RealTime: ready = !endOfFrame && realtimeSinceStartup() >= r.targetRealtime - 1e-9; break;
    case Wait::Kind::EndOfFrame: ready = endOfFrame; break;
    case Wait::Kind::Condition: ready = !endOfFrame && (!w.done || w.done()); break;
    }
    if (!ready) return false;
    if (!resume(r, *this)) r.done = true;
    return true;
}

void Engine::stepRoutines(bool endOfFrame)
{
    // New routines started meanwhile are appended and looked at in the same pass; they have
    // just armed a wait for a later frame, so they do not run twice.
    for (size_t i = 0; i < routines_.size(); ++i) {
        auto r = routines_[i];
        resumeIfReady(*r, endOfFrame);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return r->done; }), routines_.end());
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

void Engine::paintOverlay(QPainter& painter, const QSize& size)
{
    const std::vector<Component*> snapshot = components_;
    for (Component* c : snapshot)
        if (!c->destroyed_ && c->drawsOverlay_ && c->notifiedEnabled_) {
            painter.save();
            c->onGui(painter, size);
            painter.restore();
        }
}

void Engine::requestOverlayRepaint()
{
    if (onOverlayRepaint) onOverlayRepaint();
}

void Engine::log(const QString& line)
{
    qInfo().noquote() << line;
    std::vector<LogObserver> observers;
    {
        std::lock_guard<std::mutex> lock(logMutex());
        observers = logObservers();
    }
    for (auto& o : observers)
        if (o.owner) o.fn(line);
}

void Engine::addLogObserver(QObject* owner, std::function<void(const QString&)> observer)
{
    std::lock_guard<std::mutex> lock(logMutex());
    logObservers().push_back({owner, std::move(observer)});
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
