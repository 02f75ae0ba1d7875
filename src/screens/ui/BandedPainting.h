#pragma once
#include <QColor>
#include <QPixmap>
#include <QRegion>

class QPainter;

namespace ui {

// Qt's raster engine spreads any fill of more than about a hundred rows, or any picture drawn
// under a clip of several rectangles, over its global pool of threads: every repaint of a
// large panel woke a dozen threads, for work that is cheaper on this one. So large panels
// copy their picture one rectangle of the repainted region at a time (a plain copy) and lay
// their colour in bands of fewer rows.
void drawPictureIn(QPainter& p, const QRegion& region, const QPixmap& picture);
void fillInBands(QPainter& p, const QRegion& region, const QColor& color);

} // namespace ui
