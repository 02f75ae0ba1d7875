#pragma once
// A screen's presenter, and the one way of moving between screens. A presenter knows the
// screens it leads to only as panels: the switch finds the target's presenter on its panel,
// so no screen needs another screen's type to move there.
#include <QObject>

#include "Component.h"

namespace engine {

class Presenter : public Component {
    Q_OBJECT
public:
    // Brings the screen into its entry state from the model. Called on every entry (and by
    // some presenters' own set-up too), so running it twice in a row must be harmless.
    virtual void Initialize() = 0;
};

// Hides `from`, shows `to` (its presenter's set-up runs here on the first showing) and calls
// the Initialize of the presenter on `to`, if it has one. Model operations that the move
// carries run before, in the caller.
void switchScreen(QObject* from, QObject* to);

// Connects a button's click to a handler of `receiver` (the presenters' SetEvents).
template <class Button, class Receiver, class Handler>
void onClick(Button* button, Receiver* receiver, Handler handler)
{
    if (button) QObject::connect(button, &Button::clicked, receiver, [receiver, handler] { (receiver->*handler)(); });
}

} // namespace engine
