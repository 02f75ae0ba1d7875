// Real input, delivered through the window as the platform delivers it, so that it meets
// everything a player's touch or key meets on the way (the settle guard included):
//   geometry P.C   "X Y W H": the control's rectangle on the screen (shown controls only)
//   places         every control a player could press now (shown, enabled, not covered by
//                  an overlay), each "NAME X Y W H", " | "-joined, NAME its object name
//   focus          the object name of the control with the keyboard focus, or "none"
//   click X Y      a mouse press and release at that point of the screen
//   key KEY        a key press and release to the control that has the focus: a name as
//                  Qt writes it (Return, Enter, Tab, Backtab, Escape, Space, A, ...)
//   hold X Y S     a mouse press at that point, S seconds of frames, then the release
//   keyhold KEY S  a key press, S seconds of frames with the key's auto-repeat, the release
//   touch X Y      a touch screen's press and release at that point (one finger)
//   touchhold X Y S  a touch at that point held for S seconds of frames
// Unlike `tap`, none of these waits for the control to be ready: two `click`s at one point
// with no `frames` between are a double tap, and a control that has only just appeared
// lets a click through once `frames` have moved the clock past the settle time.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QKeySequence>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qtestsupport_gui.h>
#include <algorithm>
#include <cmath>
#include <functional>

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

// The point "X Y" of the screen that `args` starts with, as the window's coordinates (the
// pixel's centre); the rest of the arguments go to `rest`.
QPointF pointOf(Session& s, const QStringList& args, const char* usage)
{
    if (args.size() < 2) throw Error(QString::fromLatin1(usage));
    QWidget* screen = s.screen();
    return QPointF(coordinate(args[0], screen->width(), "x") + 0.5, coordinate(args[1], screen->height(), "y") + 0.5);
}

// How long a hold lasts: a number of seconds, 0 up to a minute.
double secondsOf(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0 || v > 60) throw Error(QStringLiteral("not a hold time in seconds: ") + text);
    return v;
}

// `seconds` of frames at 60 a second (the last one shorter where they do not divide), with
// `between` run before each frame.
void holdFor(Session& s, double seconds, const std::function<void(double heldSoFar)>& between = {})
{
    constexpr double dt = 1.0 / 60.0;
    double held = 0;
    while (held < seconds - 1e-9) {
        const double step = std::min(dt, seconds - held);
        if (between) between(held);
        s.frame(step);
        held += step;
    }
}

void mouse(Session& s, QWindow* window, const QPointF& at, QEvent::Type type)
{
    const QPointF global = window->mapToGlobal(at);
    const bool press = type == QEvent::MouseButtonPress;
    qt_handleMouseEvent(window, at, global, press ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton, type, Qt::NoModifier, timestamp(s));
}

Command places(QStringLiteral("places"), [](Session& s, const QString& args) {
    if (!args.trimmed().isEmpty()) throw Error(QStringLiteral("usage: places"));
    layOut();
    QStringList out;
    for (QWidget* w : s.screen()->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w);
        if (!control || !w->isVisible() || !w->isEnabled()) continue;
        try {
            checkReachable(s, w, w->objectName());
        } catch (const Error&) {
            continue;
        }
        // Only the part inside what shows it (a list's rows scrolled out of sight are not there
        // to press).
        const QRect shown = w->visibleRegion().boundingRect();
        if (shown.isEmpty()) continue;
        const QPoint at = w->mapTo(s.screen(), shown.topLeft());
        out << QStringLiteral("%1 %2 %3 %4 %5").arg(w->objectName().isEmpty() ? QStringLiteral("?") : w->objectName()).arg(at.x()).arg(at.y()).arg(shown.width()).arg(shown.height());
    }
    return out.join(QStringLiteral(" | "));
});

Command focus(QStringLiteral("focus"), [](Session& s, const QString&) {
    QWidget* w = s.screen()->focusWidget();
    return w ? (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName()) : QStringLiteral("none");
});

Command click(QStringLiteral("click"), [](Session& s, const QString& args) {
    const QStringList a = args.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (a.size() != 2) throw Error(QStringLiteral("usage: click X Y"));
    const QPointF at = pointOf(s, a, "usage: click X Y");
    QPointer<QWindow> window = windowOf(s);
    layOut();
    mouse(s, window, at, QEvent::MouseButtonPress);
    if (window) mouse(s, window, at, QEvent::MouseButtonRelease);
    return QString();
});

Command hold(QStringLiteral("hold"), [](Session& s, const QString& args) {
    const QStringList a = args.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (a.size() != 3) throw Error(QStringLiteral("usage: hold X Y SECONDS"));
    const QPointF at = pointOf(s, a, "usage: hold X Y SECONDS");
    const double seconds = secondsOf(a[2]);
    QPointer<QWindow> window = windowOf(s);
    layOut();
    mouse(s, window, at, QEvent::MouseButtonPress);
    holdFor(s, seconds);
    if (window) mouse(s, window, at, QEvent::MouseButtonRelease);
    return QString();
});

// A touch screen, made once: Qt keeps the devices it is told of for the whole process.
QPointingDevice* touchScreen()
{
    static QPointingDevice* device = QTest::createTouchDevice();
    return device;
}

// One finger's touch points, sent through the window's input path as a touch screen sends
// them; Qt makes the mouse events that widgets without touch handling receive from them.
class Touch : public QTest::QTouchEventSequence {
public:
    explicit Touch(QWindow* window) : QTouchEventSequence(window, touchScreen(), false) {}
};

void touchAt(QWindow* window, const QPointF& at, bool press)
{
    Touch touch(window);
    const QPoint p = at.toPoint();
    if (press)
        touch.press(0, p, window);
    else
        touch.release(0, p, window);
    touch.commit();
}

Command touch(QStringLiteral("touch"), [](Session& s, const QString& args) {
    const QStringList a = args.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (a.size() != 2) throw Error(QStringLiteral("usage: touch X Y"));
    const QPointF at = pointOf(s, a, "usage: touch X Y");
    QPointer<QWindow> window = windowOf(s);
    layOut();
    touchAt(window, at, true);
    if (window) touchAt(window, at, false);
    return QString();
});

Command touchHold(QStringLiteral("touchhold"), [](Session& s, const QString& args) {
    const QStringList a = args.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (a.size() != 3) throw Error(QStringLiteral("usage: touchhold X Y SECONDS"));
    const QPointF at = pointOf(s, a, "usage: touchhold X Y SECONDS");
    const double seconds = secondsOf(a[2]);
    QPointer<QWindow> window = windowOf(s);
    layOut();
    touchAt(window, at, true);
    holdFor(s, seconds);
    if (window) touchAt(window, at, false);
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

struct KeySpec {
    int key;
    Qt::KeyboardModifiers mods;
    QString text;
};

KeySpec keyOf(Session& s, const QString& name, const char* usage)
{
    const QKeySequence sequence = QKeySequence::fromString(name, QKeySequence::PortableText);
    if (name.isEmpty() || sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) throw Error(QString::fromLatin1(usage));
    if (!s.screen()->focusWidget()) throw Error(QStringLiteral("nothing has the focus"));
    const int k = sequence[0].key();
    Qt::KeyboardModifiers mods = sequence[0].keyboardModifiers();
    // Backtab is what a keyboard sends for Shift+Tab.
    if (k == Qt::Key_Backtab) mods |= Qt::ShiftModifier;
    return {k, mods, keyText(k, mods)};
}

void sendKey(QWindow* window, const KeySpec& k, QEvent::Type type, bool autoRepeat)
{
    qt_handleKeyEvent(window, type, k.key, k.mods, k.text, autoRepeat, 1);
}

Command key(QStringLiteral("key"), [](Session& s, const QString& args) {
    QPointer<QWindow> window = windowOf(s);
    const KeySpec k = keyOf(s, args.trimmed(), "usage: key KEY (a key name such as Return, Tab or Escape)");
    layOut();
    sendKey(window, k, QEvent::KeyPress, false);
    if (window) sendKey(window, k, QEvent::KeyRelease, false);
    return QString();
});

// A key held down repeats as a desktop keyboard does: after a delay, then at a steady rate,
// each repeat a release and a press marked as repeats (what X11 and Wayland deliver).
constexpr double kRepeatDelay = 0.5;
constexpr double kRepeatInterval = 1.0 / 30.0;

Command keyHold(QStringLiteral("keyhold"), [](Session& s, const QString& args) {
    const QStringList a = args.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (a.size() != 2) throw Error(QStringLiteral("usage: keyhold KEY SECONDS"));
    QPointer<QWindow> window = windowOf(s);
    const KeySpec k = keyOf(s, a[0], "usage: keyhold KEY SECONDS");
    const double seconds = secondsOf(a[1]);
    layOut();
    sendKey(window, k, QEvent::KeyPress, false);
    double nextRepeat = kRepeatDelay;
    holdFor(s, seconds, [&](double held) {
        while (window && held >= nextRepeat - 1e-9) {
            sendKey(window, k, QEvent::KeyRelease, true);
            sendKey(window, k, QEvent::KeyPress, true);
            nextRepeat += kRepeatInterval;
        }
    });
    if (window) sendKey(window, k, QEvent::KeyRelease, false);
    return QString();
});

} // namespace
} // namespace drive
