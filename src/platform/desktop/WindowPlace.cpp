#include "WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

namespace platform {

namespace {
// Room left for the window manager's frame, which is not known before the window shows:
// a title bar of the usual desktops, and a border each side.
constexpr int TitleBarAllowance = 48;
constexpr int BorderAllowance = 16;
const QString SizeKey = QStringLiteral("window/size");
const QString PositionKey = QStringLiteral("window/position");
const QString MaximizedKey = QStringLiteral("window/maximized");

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
    const QSettings settings(file_, QSettings::IniFormat);
    const QSize size = settings.value(SizeKey).toSize();
    const QVariant position = settings.value(PositionKey);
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
    if (settings.value(MaximizedKey).toBool()) window.setWindowState(Qt::WindowMaximized);
}

void WindowPlace::save(const QWidget& window) const
{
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
