/*
 * Paints a region piece by piece: a picture by whole rectangles, a colour through the band walk
 * that callers can also give their own painting.
 */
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
    // Clipping ends switched off: a clip the caller had set is not restored.
    p.setClipping(false);
}

void fillInBands(QPainter& p, const QRegion& region, const QColor& color)
{
    forEachBand(p, region, [&](const QRectF& band) { p.fillRect(band, color); });
}

qreal deviceRatio(const QPainter& p) { return p.device() && p.device()->devicePixelRatioF() > 0 ? p.device()->devicePixelRatioF() : 1.0; }

void forEachBand(const QPainter& p, const QRegion& region, const std::function<void(const QRectF& band)>& paint)
{
    const qreal dpr = deviceRatio(p);
    for (const QRect& r : region) {
        // QRect's bottom() is the last row inside, hence the + 1. At ratio 1.5, top 10 and bottom
        // 109 give 15 and 165: bands of 64, 64 and 22.
        const int top = qRound(r.top() * dpr), bottom = qRound((r.bottom() + 1) * dpr);
        for (int y = top; y < bottom; y += kBandDeviceRows)
            paint(QRectF(r.left(), y / dpr, r.width(), std::min(kBandDeviceRows, bottom - y) / dpr));
    }
}

} // namespace ui
