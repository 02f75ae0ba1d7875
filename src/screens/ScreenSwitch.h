#pragma once
// The one way of moving between screens: hide the own panel, show the target panel (its
// presenter's set-up runs here on the first showing) and call the target's Initialize.
// Model operations that the move carries run before, in the caller.
#include <QObject>

#include "engine/Engine.h"

template <class Presenter>
void SwitchScreen(QObject* from, QObject* to)
{
    // The scene may still have a part waiting to be built (the panels hidden at the start):
    // a screen is never entered before it exists.
    engine::Engine::instance().finishBuild();
    engine::setActive(from, false);
    engine::setActive(to, true);
    if (auto* presenter = engine::getComponent<Presenter>(to)) presenter->Initialize();
}

// Connects a button's click to a handler of `receiver` (the presenters' SetEvents).
template <class Button, class Receiver, class Handler>
void OnClick(Button* button, Receiver* receiver, Handler handler)
{
    if (button) QObject::connect(button, &Button::clicked, receiver, [receiver, handler] { (receiver->*handler)(); });
}
