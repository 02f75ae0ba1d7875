/*
 * Switches the picture of the ui::Image it sits on by handing it a new drawing callback.
 */
#include "Background.h"

#include <QPainter>

#include "screens/ui/Backdrops.h"
#include "screens/ui/Image.h"

void Background::ChangeImage(BackgroundType type)
{
    auto* image = qobject_cast<ui::Image*>(object());
    // Without an image, or with a value outside the enum, nothing changes and current keeps its
    // old value.
    if (!image || (type != BackgroundType::Title && type != BackgroundType::Game)) return;
    // Painted where each repaint reaches rather than kept whole: see Backdrops.h.
    const ui::Backdrop backdrop = type == BackgroundType::Game ? ui::Backdrop::Game : ui::Backdrop::Title;
    image->setDrawing([backdrop](QPainter& p, const QRect& rect, const QRegion& region) { ui::paintBackdrop(p, backdrop, rect, region); });
    current = type;
}
