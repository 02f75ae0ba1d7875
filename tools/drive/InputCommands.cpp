// Real input, delivered through the window as the platform delivers it, so that it meets
// everything a player's touch or key meets on the way (the settle guard included):
//   geometry P.C   "X Y W H": the control's rectangle on the screen (shown controls only)
//   click X Y      a mouse press and release at that point of the screen
//   key KEY        a key press and release to the control that has the focus: a name as
//                  Qt writes it (Return, Enter, Tab, Backtab, Escape, Space, A, ...)
// Unlike `tap`, none of these waits for the control to be ready: two `click`s at one point
// with no `frames` between are a double tap, and a control that has only just appeared
// lets a click through once `frames` have moved the clock past the settle time.
#include <QCoreApplication>
#include <QKeySequence>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <cmath>

#include "Commands.h"
#include "Scene.h"
#include "engine/Clock.h"
#include "engine/Engine.h"

// The platform's input path as the windowing system enters it (exported by Qt GUI for
// test tools). Events go through the whole application: the window, the widget under the
// point or with the focus, double-click detection by the time stamps given.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global, Qt::MouseButtons state,
                                      Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString& text,
                                    bool autorep, ushort count);
QT_END_NAMESPACE

namespace drive {
namespace {

QWindow* windowOf(Session& s)
{
    QWidget* screen = s.screen();
    QWindow* window = screen->windowHandle();
    if (!window || !window->isVisible()) throw Error(QStringLiteral("the screen is not shown"));
    return window;
}

// Input time stamps in milliseconds from the game's clock, so that Qt tells a double click
// from two clicks by the same clock the game keeps. They never go back, also when a
// `restart` starts the clock at zero again.
int timestamp(Session& s)
{
    static const engine::Clock* clock = nullptr;
    static qint64 base = 0;
    static qint64 last = 0;
    const qint64 now = std::llround(s.clock().realtime() * 1000.0);
    if (clock != &s.clock()) {
        clock = &s.clock();
        base = last + 10000 - now;
    }
    last = std::max(last, base + now);
    return int(last);
}

int coordinate(const QString& text, int limit, const char* axis)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v)) throw Error(QStringLiteral("%1 is not a number: %2").arg(QLatin1String(axis), text));
    if (v < 0 || v >= limit) throw Error(QStringLiteral("%1 %2 is off the screen").arg(QLatin1String(axis), text));
    return int(v);
}

Command geometry(QStringLiteral("geometry"), [](Session& s, const QString& args) {
    const QString path = args.trimmed();
    if (path.isEmpty() || path.contains(QLatin1Char(' '))) throw Error(QStringLiteral("usage: geometry P.C"));
    auto* widget = qobject_cast<QWidget*>(resolve(s, path));
    if (!widget) throw Error(path + QStringLiteral(" is not a control"));
    if (!engine::isActiveInHierarchy(widget)) throw Error(path + QStringLiteral(" is hidden"));
    layOut();
    const QPoint at = widget->mapTo(s.screen(), QPoint(0, 0));
    return QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(widget->width()).arg(widget->height());
});

Command click(QStringLiteral("click"), [](Session& s, const QString& args) {
    const QStringList xy = args.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (xy.size() != 2) throw Error(QStringLiteral("usage: click X Y"));
    QWidget* screen = s.screen();
    const QPointF at(coordinate(xy[0], screen->width(), "x") + 0.5, coordinate(xy[1], screen->height(), "y") + 0.5);
    QPointer<QWindow> window = windowOf(s);
    layOut();
    const QPointF global = window->mapToGlobal(at);
    const int stamp = timestamp(s);
    qt_handleMouseEvent(window, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, Qt::NoModifier, stamp);
    if (window) qt_handleMouseEvent(window, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, Qt::NoModifier, stamp);
    return QString();
});

// The text a key types, as a keyboard sends it along with the key.
QString keyText(int key, Qt::KeyboardModifiers mods)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Escape: return QString(QChar(0x1b));
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Space: return QStringLiteral(" ");
    default: break;
    }
    if (key >= 0x20 && key < 0x7f && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        const QChar c(key);
        return (mods & Qt::ShiftModifier) ? QString(c) : QString(c).toLower();
    }
    return QString();
}

Command key(QStringLiteral("key"), [](Session& s, const QString& args) {
    const QString name = args.trimmed();
    const QKeySequence sequence = QKeySequence::fromString(name, QKeySequence::PortableText);
    if (name.isEmpty() || sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        throw Error(QStringLiteral("usage: key KEY (a key name such as Return, Tab or Escape)"));
    QPointer<QWindow> window = windowOf(s);
    if (!s.screen()->focusWidget()) throw Error(QStringLiteral("nothing has the focus"));
    const int k = sequence[0].key();
    Qt::KeyboardModifiers mods = sequence[0].keyboardModifiers();
    // Backtab is what a keyboard sends for Shift+Tab.
    if (k == Qt::Key_Backtab) mods |= Qt::ShiftModifier;
    const QString text = keyText(k, mods);
    layOut();
    qt_handleKeyEvent(window, QEvent::KeyPress, k, mods, text, false, 1);
    if (window) qt_handleKeyEvent(window, QEvent::KeyRelease, k, mods, text, false, 1);
    return QString();
});

} // namespace
} // namespace drive
