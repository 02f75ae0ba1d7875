#pragma once
// The two background pictures, painted by the game itself at start (no image files): the
// title's night sky with the moon over the hills, and a calmer sky for the game screens.
#include <QPixmap>

namespace ui {

QPixmap titleBackdrop();
// Starts painting the title's picture on a thread of its own, so that it is ready when the
// widgets in front of it are; titleBackdrop() then waits for it. Call it on the GUI thread.
void prepareTitleBackdrop();
QPixmap gameBackdrop();

} // namespace ui
