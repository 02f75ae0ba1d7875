#pragma once
// The two background pictures, painted by the game itself (no image files): the title's
// night sky with the moon over the hills, and a calmer sky for the game screens.
//
// They are never kept as pictures: a whole-window picture costs megabytes (four times as
// many at a density of 2) for what is a gradient and a few hundred small shapes. Each
// repaint paints the part it exposes, and only the shapes that reach into it.
#include <QImage>
#include <QRectF>
#include <QRegion>

class QPainter;

namespace ui {

enum class Backdrop { Title, Game };

// Paints `which` filling `area` (in the painter's coordinates) as a picture scaled to cover
// it would, cropped about its centre; only within `region`, and only the shapes that reach
// into it.
void paintBackdrop(QPainter& p, Backdrop which, const QRectF& area, const QRegion& region);

// The whole picture at a pixel density (540 by 960 times it), every shape painted in one go
// onto one canvas: what any number of repaints of parts of it add up to.
QImage backdropImage(Backdrop which, qreal density);

} // namespace ui
