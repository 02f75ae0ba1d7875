#include "WindowPlace.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

#include "services/OwnFiles.h"

namespace platform {

namespace {
// Room left for the window manager's frame, which is not known before the window shows:
// a title bar of the usual desktops, and a border each side.
constexpr int TitleBarAllowance = 48;
constexpr int BorderAllowance = 16;
const QString SizeKey = QStringLiteral("window/size");
const QString PositionKey = QStringLiteral("window/position");
const QString MaximizedKey = QStringLiteral("window/maximized");

// Only a regular file is read or written as the place: a FIFO left in its name would block
// the start for good, and a link to a device would have the device written.
constexpr qint64 MaxPlaceBytes = 64 * 1024;
bool usable(const QString& file) { return platform::fileProblem(file, MaxPlaceBytes).isEmpty(); }

bool fits(const QSize& size, const QSize& available)
{
    return size.width() + BorderAllowance <= available.width() && size.height() + TitleBarAllowance <= available.height();
}
} // namespace

QSize portraitWindowSize(const QSize& available)
{
    // Heights in steps of 16 keep the width a whole number of pixels at exactly 9:16.
    int steps = std::min(available.height() - TitleBarAllowance, PreferredWindowSize.height()) / 16;
    steps = std::min(steps, (available.width() - BorderAllowance) / 9);
    steps = std::max(steps, SmallestWindowSize.height() / 16);
    return {steps * 9, steps * 16};
}

void WindowPlace::restore(QWidget& window) const
{
    QSize size;
    QVariant position;
    bool maximized = false;
    if (usable(file_)) {
        const QSettings settings(file_, QSettings::IniFormat);
        size = settings.value(SizeKey).toSize();
        position = settings.value(PositionKey);
        maximized = settings.value(MaximizedKey).toBool();
    }
    // The screen it was left on, if that is still there (a laptop taken off its monitor
    // is not); the window manager places it otherwise.
    const QScreen* screen = position.isValid() ? QGuiApplication::screenAt(position.toPoint()) : nullptr;
    if (screen) window.move(position.toPoint());
    if (!screen) screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize();
    if (size.isValid() && size.expandedTo(SmallestWindowSize) == size && (!screen || fits(size, available)))
        window.resize(size);
    else
        window.resize(screen ? portraitWindowSize(available) : PreferredWindowSize);
    if (maximized) window.setWindowState(Qt::WindowMaximized);
}

void WindowPlace::save(const QWidget& window) const
{
    if (QFileInfo::exists(file_) && !usable(file_)) return;
    QSettings settings(file_, QSettings::IniFormat);
    // Its size as a window, also when it is maximised or full screen now.
    const QRect normal = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    settings.setValue(SizeKey, normal.size());
    // Where its frame was; a session that does not tell (Wayland's) places it anew.
    if (QGuiApplication::platformName() != QLatin1String("wayland")) {
        const bool framed = !window.isMaximized() && !window.isFullScreen();
        settings.setValue(PositionKey, framed ? window.pos() : normal.topLeft());
    }
    settings.setValue(MaximizedKey, window.isMaximized() || (window.isFullScreen() && window.windowState() & Qt::WindowMaximized));
    settings.sync();
}

} // namespace platform
