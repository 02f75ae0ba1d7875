#include "SettleGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "Clock.h"

namespace engine {

namespace {
// A float sum of frame times lands a hair short of the settle time it was meant to reach.
constexpr double kTolerance = 1e-9;

// What starts an action. A release alone acts on nothing that was not pressed, and one
// held back after a press let through would leave that control pressed down.
bool holdsBack(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::Shortcut:
        return true;
    case QEvent::KeyPress: {
        // Moving the focus acts on nothing, and lets the keyboard find its way at once.
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key != Qt::Key_Tab && key != Qt::Key_Backtab;
    }
    default: return false;
    }
}
} // namespace

SettleGuard::SettleGuard(const Clock& clock, QObject* parent) : QObject(parent), clock_(clock)
{
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

SettleGuard::~SettleGuard()
{
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void SettleGuard::settle(const QWidget* widget, double seconds)
{
    if (!widget) return;
    const double now = clock_.realtime();
    forgetSettled(now);
    double& until = settlesUntil_[widget];
    until = std::max(until, now + seconds);
}

void SettleGuard::forgetSettled(double now)
{
    // Only what appeared within the settle time matters; a screen change notes a few hundred
    // widgets, so drop the old ones now and then rather than on every note.
    if (now - forgottenAt_ < kSettleSeconds && settlesUntil_.size() < 1024) return;
    forgottenAt_ = now;
    settlesUntil_.removeIf([&](const auto& entry) { return entry.value() <= now; });
}

bool SettleGuard::isSettling(const QWidget* widget) const
{
    if (settlesUntil_.isEmpty()) return false;
    const double now = clock_.realtime();
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const auto it = settlesUntil_.constFind(w);
        if (it != settlesUntil_.constEnd() && now < *it - kTolerance) return true;
    }
    return false;
}

namespace {
// What a widget going away uncovers: its parent when it covered all of it, and so on up
// through parents that cover theirs (a dialog on a layer over the whole scene uncovers the
// whole scene, not just its layer). Null when it covered no parent entirely.
const QWidget* uncoveredBy(const QWidget* widget)
{
    const QWidget* uncovered = nullptr;
    for (const QWidget* w = widget; !w->isWindow() && w->parentWidget() && w->geometry().contains(w->parentWidget()->rect());
         w = w->parentWidget())
        uncovered = w->parentWidget();
    return uncovered;
}

bool isPress(const QEvent* event) { return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick; }

// The widget a press that reaches a window is going to: the one under the point.
QWidget* widgetUnder(const QObject* window, const QMouseEvent* click)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window) {
            QWidget* child = top->childAt(click->position().toPoint());
            return child ? child : top;
        }
    return nullptr;
}
} // namespace

bool SettleGuard::eventFilter(QObject* watched, QEvent* event)
{
    // A press is looked at where it enters the window, before it is handed to the widget
    // under the point: one held back must not even give that widget the focus (a later
    // Enter would press it).
    if (watched->isWindowType()) {
        if (isPress(event))
            if (QWidget* target = widgetUnder(watched, static_cast<QMouseEvent*>(event)); target && isSettling(target)) {
                event->accept();
                return true;
            }
        return false;
    }
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Show:
        // A window coming back from the task bar is not something new on the screen.
        if (!event->spontaneous()) settle(widget);
        return false;
    case QEvent::Hide:
        if (!event->spontaneous()) settle(uncoveredBy(widget));
        return false;
    default: break;
    }
    if (holdsBack(event) && isSettling(widget)) {
        event->accept(); // handled: it goes to no parent either
        return true;
    }
    return false;
}

} // namespace engine
