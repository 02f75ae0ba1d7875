#pragma once
// The two background pictures, painted by the game itself at start (no image files): the
// title's night sky with the moon over the hills, and a calmer sky for the game screens.
#include <QImage>
#include <QPixmap>

namespace ui {

QPixmap titleBackdrop();
// Starts painting the title's picture on a thread of its own, so that it is ready when the
// widgets in front of it are; titleBackdrop() then waits for it. Call it on the GUI thread.
void prepareTitleBackdrop();
QPixmap gameBackdrop();

enum class Backdrop { Title, Game };
// One picture at a pixel density, painted in `bands` horizontal bands at once, each on a
// thread of its own (the first on the calling thread). Any thread may call it.
QImage paintBackdrop(Backdrop which, qreal density, int bands);

} // namespace ui
