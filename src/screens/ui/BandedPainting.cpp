#include "BandedPainting.h"

#include <QPainter>
#include <algorithm>

namespace ui {

namespace {
constexpr int kBandDeviceRows = 64;
} // namespace

void drawPictureIn(QPainter& p, const QRegion& region, const QPixmap& picture)
{
    for (const QRect& r : region) {
        p.setClipRect(r);
        p.drawPixmap(0, 0, picture);
    }
    p.setClipping(false);
}

void fillInBands(QPainter& p, const QRegion& region, const QColor& color)
{
    const int band = std::max(1, int(kBandDeviceRows / std::max(1.0, p.device()->devicePixelRatioF())));
    for (const QRect& r : region)
        for (int y = r.top(); y <= r.bottom(); y += band)
            p.fillRect(QRect(r.left(), y, r.width(), std::min(band, r.bottom() + 1 - y)), color);
}

} // namespace ui
