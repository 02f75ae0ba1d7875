#pragma once
// The engine: one per run of the game. It owns the scene tree, knows every component,
// drives the frame loop (frame time, Start/Update, routines, the overlay pass) and loads
// scenes by name. Everything runs on the main thread; other threads may only call wake().

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Clock.h"
#include "Routine.h"

class QPainter;

namespace platform {
struct Services;
}

namespace engine {

class Component;
class SettleGuard;
struct RoutineState;

// A scene object's own active switch and whether it and all its parents are active.
bool isActiveSelf(const QObject* object);
bool isActiveInHierarchy(const QObject* object);
void setActive(QObject* object, bool active);

// A new, active, non-visual scene object. Without a parent it goes into the current scene.
QObject* createObject(const QString& name, QObject* parent = nullptr);

template <class T, class... Args>
T* addComponent(QObject* object, Args&&... args);

template <class T>
T* getComponent(const QObject* object);           // on this object only
template <class T>
T* getComponentInChildren(const QObject* object); // this object or below, depth first

// Removes a component or a whole object (with everything below it) from the scene,
// running the disable and destroy hooks first.
void destroy(Component* component);
void destroyObject(QObject* object);

// Draws `widget` once into a single pixel at its pixel ratio: Qt styles and lays it out for
// that and each widget paints as in a first showing (caches filled, text fitted), without
// the megabytes a picture of it would cost, and with the glyphs the real paints use.
void drawOutOfSight(QWidget* widget);

class Engine : public QObject {
    Q_OBJECT
public:
    using SceneBuilder = std::function<void(QWidget* root)>;
    using TemplateBuilder = std::function<QWidget*(QWidget* parent)>;

    // `screen` is the widget the scenes are shown in (the app window's content); tests pass
    // a widget that is never shown. `services` are the platform's (real or doubles).
    Engine(Clock& clock, platform::Services& services, QWidget* screen);
    ~Engine() override;

    static Engine& instance();
    static bool exists();

    Clock& clock() const { return clock_; }
    platform::Services& services() const { return services_; }
    QWidget* screen() const { return screen_; }
    // The one guard that holds input back from controls that have just appeared.
    SettleGuard& settleGuard() const { return *settleGuard_; }

    // --- scenes
    static void registerScene(const QString& name, SceneBuilder builder);
    // Replaces the current scene at the start of the next frame (or now, when no frame is
    // running and nothing is loaded yet). Objects marked with dontDestroyOnLoad stay.
    void loadScene(const QString& name);
    void loadSceneNow(const QString& name);
    QString currentSceneName() const { return sceneName_; }
    QWidget* sceneRoot() const { return sceneRoot_; }
    void dontDestroyOnLoad(QObject* object);
    bool isPersistent(const QObject* object) const;

    // --- templates (object trees copied into the scene) and text assets
    static void registerTemplate(const QString& path, TemplateBuilder builder);
    static bool hasTemplate(const QString& path);
    QWidget* instantiate(const QString& path, QWidget* parent);
    // Text assets by resource path without extension, e.g. "MasterData/question": one given
    // by overrideText, else the built-in one.
    std::optional<QByteArray> loadText(const QString& path) const;
    // The built-in text asset alone; it needs no engine (nor an application object).
    static std::optional<QByteArray> loadBuiltInText(const QString& path);
    void overrideText(const QString& path, QByteArray content);
    // Whether loadText gives a text set by overrideText rather than the built-in one.
    bool hasTextOverride(const QString& path) const { return textOverrides_.contains(path); }

    // --- components
    template <class T>
    T* findComponent() const;
    template <class T>
    int countComponents() const;
    template <class T>
    std::vector<T*> findComponents() const;

    // Runs creation hooks only after a whole tree has been built (scene or template), so
    // that components see their references set.
    void beginBuild() { ++building_; }
    void endBuild();
    // A part of the current scene that is built at the start of the next frame, so that the
    // first frame can be drawn sooner (what is hidden at the start can wait a frame). It is
    // dropped if the scene goes first. finishBuild() builds what still waits at once, for
    // code that needs the whole scene before that frame (a screen switch).
    void buildNextFrame(std::function<void()> part);
    void finishBuild();
    // A part of the current scene that is built the first time `object` is shown, inside
    // that setActive call and before the object's components are created: screens that may
    // never be opened cost nothing until they are. buildEverything() builds all that still
    // waits (both kinds) without showing anything, for tools that inspect the whole scene.
    void buildOnFirstShow(QObject* object, std::function<void()> part);
    void buildEverything();
    // Builds those parts ahead of their first showing, one piece a frame and only in frames
    // where nothing moves (no animation, no input for a moment): a part, then in a later
    // frame a first drawing of its object out of sight, which styles and lays it out. The
    // first tap on a screen then costs what a later one does. The host turns it on once the
    // first picture is on the screen, which it must not delay; off, parts wait for their
    // first showing.
    void buildAheadWhenIdle(bool on);
    bool buildsAheadWhenIdle() const { return buildAhead_; }
    // Work a hidden screen does ahead of its showing, so that showing it costs what showing
    // a still picture does: in the same still frames, before the parts above, `piece` runs
    // once a frame until it returns true (all done); then `draw` is drawn out of sight, as a
    // part built ahead is, which lays it out. The screen must still be right when shown
    // without it (the work comes too late, or building ahead is off), so the work is only
    // what the screen would do as it shows. A later call for the same `owner` replaces what
    // waits for it; it goes with its owner or the scene.
    void prepareWhenIdle(QObject* owner, std::function<bool()> piece, QWidget* draw);
    // Internal: runs the part waiting for `object`, if any (called by setActive).
    bool takeFirstShowPart(QObject* object, std::function<void()>* part);

    // --- the frame loop
    void tick(double frameSeconds);
    quint64 frameCount() const { return frameCount_; }
    double deltaTime() const { return deltaTime_; }
    double time() const { return time_; }                         // sum of frame times
    double realtimeSinceStartup() const { return clock_.realtime(); }
    // True while something needs frames at full rate (routines waiting on frames or on
    // polled conditions, a fade, components about to start).
    bool wantsFrames() const;
    void wantFramesFor(double seconds);                             // e.g. after input
    // Seconds of real time until the next frame that has work to do: 0 while frames are
    // wanted, else the nearest timed wait or requested frame; infinity when nothing is due
    // (the host then sleeps until input or wake()).
    double secondsToNextFrame() const;
    bool isTicking() const { return ticking_ > 0; }

    // --- app lifecycle
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }
    void quit();
    bool hasQuit() const { return quit_; }

    // --- the overlay pass
    void paintOverlay(QPainter& painter, const QSize& size);
    std::function<void()> onOverlayRepaint; // set by the host; called on requestOverlayRepaint

    // --- logging: the game's own log lines, also offered to observers (tools, tests)
    static void log(const QString& line);
    static void addLogObserver(QObject* owner, std::function<void(const QString&)> observer);

    // Called once when a run ends, so per-type static state starts fresh with the next run.
    static void onRunEnd(std::function<void()> reset);

    // Thread-safe: asks the host loop to run a frame soon.
    void wake();
    // Set by the host loop: called on the main thread after wake(), and whenever what is due
    // may have come nearer outside a frame (a routine started, a frame requested by a click
    // handler), so that the loop can shorten its sleep.
    std::function<void()> onWake;

    // Internal, used by Component and the free functions.
    void registerComponent(Component* c);
    void unregisterComponent(Component* c);
    void forgetComponent(Component* c);
    void notifyActivation(QObject* object, bool nowActive);
    // Runs the destroy hooks of every component in the object's subtree and forgets them.
    void unregisterComponentsUnder(QObject* object);
    std::shared_ptr<RoutineState> startRoutine(Component* owner, Routine routine);
    const std::vector<Component*>& components() const { return components_; }
    void requestOverlayRepaint();
    void scheduleChanged();

signals:
    void frameDone();

private:
    void awaken(Component* c);
    void enable(Component* c);
    void disable(Component* c);
    void destroyComponentHooks(Component* c);
    // The live components of the object's subtree (the object itself included), in the order
    // they were made.
    std::vector<Component*> componentsUnder(QObject* object) const;
    void unloadScene();
    void stepRoutines(bool endOfFrame);
    void flushDeletes();
    bool resumeIfReady(RoutineState& r, bool endOfFrame);
    bool hasWorkAhead() const;
    void buildAheadStep();
    // Builds the first part still waiting for its object's first showing; that object, or
    // null when none waits.
    QObject* buildNextFirstShowPart();

    Clock& clock_;
    SettleGuard* settleGuard_; // a child of the engine
    platform::Services& services_;
    QPointer<QWidget> screen_;
    QPointer<QWidget> sceneRoot_;
    QObject* persistentRoot_;
    QString sceneName_;
    std::optional<QString> pendingScene_;
    std::vector<std::function<void()>> laterParts_;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> firstShowParts_;
    std::vector<Component*> components_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    QHash<QString, QByteArray> textOverrides_;
    quint64 frameCount_ = 0;
    quint64 order_ = 0;
    double deltaTime_ = 0;
    double time_ = 0;
    double framesWantedUntil_ = 0;
    // A wake() asked for a frame: the woken waits are checked only in a frame, so a wake
    // that found nothing else due would otherwise leave them asleep for good.
    bool wokenFrameDue_ = false;
    int building_ = 0;
    int ticking_ = 0;
    bool buildAhead_ = false;
    std::vector<QPointer<QWidget>> drawAhead_; // built ahead, to be drawn out of sight, one a frame
    struct Preparation {
        QPointer<QObject> owner;
        std::function<bool()> piece;
        QPointer<QWidget> draw;
    };
    std::vector<Preparation> preparations_;
    bool paused_ = false;
    bool quit_ = false;
};

} // namespace engine

// ---------------------------------------------------------------- templates

#include "Component.h"

template <class T, class... Args>
T* engine::addComponent(QObject* object, Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>);
    auto* c = new T(std::forward<Args>(args)...);
    c->setParent(object);
    try {
        static_cast<Component*>(c)->attached(); // through the base, where it is accessible
    } catch (...) {
        delete c;
        throw;
    }
    Engine::instance().registerComponent(c);
    return c;
}

template <class T>
T* engine::getComponent(const QObject* object)
{
    if (!object) return nullptr;
    for (QObject* child : object->children())
        if (auto* t = qobject_cast<Component*>(child))
            if (auto* typed = dynamic_cast<T*>(t))
                return typed;
    return nullptr;
}

template <class T>
T* engine::getComponentInChildren(const QObject* object)
{
    if (!object) return nullptr;
    if (auto* t = getComponent<T>(object)) return t;
    for (QObject* child : object->children()) {
        if (qobject_cast<Component*>(child)) continue;
        if (auto* t = getComponentInChildren<T>(child)) return t;
    }
    return nullptr;
}

template <class T>
T* engine::Engine::findComponent() const
{
    for (Component* c : components_)
        if (auto* t = dynamic_cast<T*>(c))
            if (!c->isDestroyed() && isActiveInHierarchy(c->object())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> engine::Engine::findComponents() const
{
    std::vector<T*> found;
    for (Component* c : components_)
        if (auto* t = dynamic_cast<T*>(c))
            if (!c->isDestroyed() && isActiveInHierarchy(c->object())) found.push_back(t);
    return found;
}

template <class T>
int engine::Engine::countComponents() const
{
    return int(findComponents<T>().size());
}
