#pragma once
// Presses a button of the running game by its screen and view accessor, as a player would;
// a benchmark that cannot reach the screen it measures stops with a message.
#include <QAbstractButton>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/View.h"

inline void benchTap(engine::Engine& e, const QString& panel, const QString& accessor)
{
    auto* view = engine::getComponent<engine::View>(e.sceneRoot()->findChild<QObject*>(panel));
    auto* button = view ? qobject_cast<QAbstractButton*>(view->control(accessor)) : nullptr;
    if (!button) throw std::runtime_error(("no " + panel + "." + accessor).toStdString());
    button->click();
}
