#include "Presenter.h"

#include <stdexcept>

#include "Engine.h"

namespace {

// The presenter a switch enters. A panel carries at most one: with two, which of them
// Initialize reaches would hang on the order they were added in.
engine::Presenter* presenterOf(const QObject* panel)
{
    engine::Presenter* found = nullptr;
    for (QObject* child : panel->children())
        if (auto* presenter = dynamic_cast<engine::Presenter*>(qobject_cast<engine::Component*>(child))) {
            if (found)
                throw std::logic_error("panel " + panel->objectName().toStdString() + " carries more than one presenter");
            found = presenter;
        }
    return found;
}

} // namespace

void engine::switchScreen(QObject* from, QObject* to)
{
    // The scene may still have a part waiting to be built (the panels hidden at the start):
    // a screen is never entered before it exists.
    Engine::instance().finishBuild();
    setActive(from, false);
    setActive(to, true);
    if (Presenter* presenter = to ? presenterOf(to) : nullptr) presenter->Initialize();
}
