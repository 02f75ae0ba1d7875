// Components: their own state, and the engine telling them of their lifecycle (awake,
// enabled, disabled, destroyed) as their objects come, show, hide and go.
#include "Engine.h"

#include <QWidget>
#include <algorithm>

#include "Component.h"
#include "EnginePrivate.h"

namespace engine {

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

void Component::requestFrameIn(double seconds)
{
    if (!Engine::exists()) return;
    auto& e = Engine::instance();
    frameDueAt_ = e.realtimeSinceStartup() + std::max(0.0, seconds);
    e.scheduleChanged();
}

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

} // namespace engine
