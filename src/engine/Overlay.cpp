// The immediate-mode overlay: components that draw over the whole screen each time it is
// painted.
#include "Engine.h"

#include <QPainter>

#include "Component.h"

namespace engine {

void Component::setDrawsOverlay(bool draws) { drawsOverlay_ = draws; }
void Component::requestOverlayRepaint()
{
    if (Engine::exists()) Engine::instance().requestOverlayRepaint();
}

void Engine::paintOverlay(QPainter& painter, const QSize& size)
{
    const std::vector<Component*> snapshot = components_;
    for (Component* c : snapshot)
        if (!c->destroyed_ && c->drawsOverlay_ && c->notifiedEnabled_) {
            painter.save();
            c->onGui(painter, size);
            painter.restore();
        }
}

void Engine::requestOverlayRepaint()
{
    if (onOverlayRepaint) onOverlayRepaint();
}

} // namespace engine
