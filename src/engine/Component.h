#pragma once
// Components: behaviour attached to a scene object. A scene object is any QObject in the
// scene tree (usually a QWidget: panels, buttons, labels); a component is a QObject child
// of it that the engine knows about and notifies through the hooks below.

#include <QObject>
#include <QPointer>
#include <functional>

#include "Routine.h"

class QPainter;
class QSize;

namespace engine {

class Engine;
struct RoutineState;

// A started routine, to ask whether it has ended or to stop it.
class RoutineRef {
public:
    RoutineRef() = default;
    explicit RoutineRef(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool done() const;
    void stop();
    explicit operator bool() const { return bool(state_); }

private:
    std::shared_ptr<RoutineState> state_;
};

// Waits until another routine has ended.
Wait finished(RoutineRef routine);

class Component : public QObject {
    Q_OBJECT
public:
    Component();
    ~Component() override;

    // The scene object this component is attached to.
    QObject* object() const { return parent(); }
    QWidget* widget() const;

    template <class T>
    T* getComponent() const;

    // The component's own switch. A disabled component gets no frames.
    bool isEnabled() const { return enabledSelf_; }
    void setEnabled(bool enabled);
    bool isDestroyed() const { return destroyed_; }
    // Whether its first frame (start) has come.
    bool hasStarted() const { return started_; }

    // Routines and delayed calls owned by this component; they end when it is destroyed.
    RoutineRef startRoutine(Routine routine);
    void invoke(std::function<void()> call, double delaySeconds);
    // Asks for a frame `seconds` of real time from now (0: the next one) for a component
    // whose update has something to show then (a countdown's next second). The host's loop
    // otherwise sleeps while nothing moves. A new request replaces the component's earlier
    // one; a request is used up by the frame that meets it.
    void requestFrameIn(double seconds);
    void cancelFrameRequest() { frameDueAt_ = -1; }
    double frameDueAt() const { return frameDueAt_; }

    // Components that draw in the immediate-mode overlay pass call this once (usually in
    // awake) and then ask for a repaint whenever what they draw changes.
    void setDrawsOverlay(bool draws);
    void requestOverlayRepaint();

signals:
    // Emitted just before the destroy hook, and before the quit hook: for base classes
    // whose bookkeeping must not depend on subclasses calling up.
    void destroying();
    void quitting();

protected:
    // Runs once inside addComponent, as soon as the component is on its object and before
    // the engine knows it: for set-up that needs the object's tree but nothing of the running
    // scene (a view finds its controls). An exception here fails addComponent.
    virtual void attached() {}
    // Created: runs once, the first time the object is active in the hierarchy (for an
    // object created active, inside the call that creates the component).
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    // Once, before the first frame in which the component is active and enabled.
    virtual void start() {}
    // Every frame while active and enabled.
    virtual void update() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}
    virtual void onDestroy() {}
    // The overlay pass; `size` is the screen size in logical pixels.
    virtual void onGui(QPainter& /*painter*/, const QSize& /*size*/) {}

private:
    friend class Engine;
    template <class T, class... Args>
    friend T* addComponent(QObject* object, Args&&... args);
    bool enabledSelf_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool notifiedEnabled_ = false;
    bool destroyed_ = false;
    bool drawsOverlay_ = false;
    quint64 order_ = 0;
    double frameDueAt_ = -1; // real time of the requested frame; below 0: none
};

} // namespace engine

#include "Engine.h"

template <class T>
T* engine::Component::getComponent() const
{
    return engine::getComponent<T>(object());
}
