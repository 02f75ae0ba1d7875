#include "Presenter.h"

#include "Engine.h"

void engine::switchScreen(QObject* from, QObject* to)
{
    // The scene may still have a part waiting to be built (the panels hidden at the start):
    // a screen is never entered before it exists.
    Engine::instance().finishBuild();
    setActive(from, false);
    setActive(to, true);
    if (auto* presenter = getComponent<Presenter>(to)) presenter->Initialize();
}
