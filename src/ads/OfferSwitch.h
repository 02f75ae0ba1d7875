#pragma once
// The offers' way out: the screen switch to `to` (its presenter's Initialize included), then
// the leaving presenter's own object hidden.
#include "engine/Component.h"
#include "engine/Presenter.h"

namespace ads {

inline void leaveFor(engine::Component* self, QObject* from, QObject* to)
{
    engine::switchScreen(from, to);
    engine::setActive(self->object(), false);
}

} // namespace ads
