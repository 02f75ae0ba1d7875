#pragma once
#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QRegion>
#include <functional>

class QPainter;

namespace ui {

// Qt's raster engine spreads any fill of more than about a hundred rows, or any picture drawn
// under a clip of several rectangles, over its global pool of threads: every repaint of a
// large panel woke a dozen threads, for work that is cheaper on this one. So large panels
// copy their picture one rectangle of the repainted region at a time (a plain copy) and lay
// their colour in bands of fewer rows.
void drawPictureIn(QPainter& p, const QRegion& region, const QPixmap& picture);
void fillInBands(QPainter& p, const QRegion& region, const QColor& color);

// The rectangles of `region` (in the painter's logical coordinates) cut into bands of few
// enough device rows for one thread, each band's edges on whole device rows: neighbouring
// bands neither overlap nor leave a row between them, so what is drawn clipped to each in
// turn comes out as drawn over the whole rectangle at once.
void forEachBand(const QPainter& p, const QRegion& region, const std::function<void(const QRectF& band)>& paint);

// Device pixels to a logical one on what `p` paints (1 where it cannot tell).
qreal deviceRatio(const QPainter& p);

} // namespace ui
