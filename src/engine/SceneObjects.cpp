// Scene objects: showing and hiding them (and what that tells their components), making
// and destroying them.
#include "Engine.h"

#include <QWidget>

#include "Component.h"

namespace engine {

namespace {
// Set on a scene object that is not a widget while it is inactive.
const char* kInactive = "engine_inactive";
} // namespace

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

} // namespace engine
