#pragma once
// The window's size and place on the desktop: the first launch opens it as large as the
// screen lets a portrait window be, later launches where the player left it.
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace platform {

// The game's own window size, and the smallest at which every screen holds.
inline constexpr QSize PreferredWindowSize{540, 960};
inline constexpr QSize SmallestWindowSize{360, 640};

// The window's inner size for a screen whose free area (without the session's panels and
// docks) is `available`: the preferred size where it fits, else the largest 9:16 size that
// fits with room for a title bar, never below the smallest size. On a screen shorter than
// the preferred size, the controls at the bottom stay on the screen.
QSize portraitWindowSize(const QSize& available);

// Keeps the window's size and place in a file of its own (beside the settings store, but no
// part of the game's stored values: a save failure there is nothing to tell the player).
class WindowPlace {
public:
    explicit WindowPlace(QString file) : file_(std::move(file)) {}

    // Sizes and places `window` as it was left, or, with nothing saved (or a size that no
    // longer fits the screen), at the portrait size for the screen it opens on. A maximised
    // window opens maximised; full screen is not restored: a launch opens in a window.
    void restore(QWidget& window) const;
    void save(const QWidget& window) const;

private:
    QString file_;
};

} // namespace platform
