#pragma once
// The two background pictures, painted by the game itself at start (no image files): the
// title's night sky with the moon over the hills, and a calmer sky for the game screens.
#include <QPixmap>

namespace ui {

QPixmap titleBackdrop();
QPixmap gameBackdrop();

} // namespace ui
