#include "Accessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QLabel>
#include <QRegularExpression>

#include "Dial.h"
#include "KeyboardTrap.h"
#include "ModalLayer.h"

namespace ui {

namespace {

// Whether a player could act on `w` now: it is on the screen, enabled, and no layer that
// holds the keyboard (a dialog, an ad) covers it.
bool reachable(const QWidget* w)
{
    // (Shown within its window: a window not shown at all is no screen's business here.)
    if (!w->isVisibleTo(w->window()) || !w->isEnabled()) return false;
    const QWidget* layer = KeyboardTrap::holder();
    return !layer || layer == w || layer->isAncestorOf(w) || layer->window() != w->window();
}

// A label says nothing while it is not shown.
class ShownText : public QAccessibleWidget {
public:
    explicit ShownText(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        const auto* label = static_cast<const QLabel*>(widget());
        if (!label->isVisibleTo(label->window())) return {};
        if (t == QAccessible::Name)
            return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
        return QAccessibleWidget::text(t);
    }
};

// A button or switch whose action does what a press on the screen does, where one could.
class Control : public QAccessibleWidget {
public:
    explicit Control(QAbstractButton* b) : QAccessibleWidget(b, b->isCheckable() ? QAccessible::CheckBox : QAccessible::Button) {}
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    QAccessible::Role role() const override { return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (button()->isCheckable()) {
            s.checkable = true;
            s.checked = button()->isChecked();
        }
        if (button()->isDown()) s.pressed = true;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        if (!button()->accessibleName().isEmpty()) return button()->accessibleName();
        return QString(button()->text()).remove(QLatin1Char('&')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    QStringList actionNames() const override
    {
        return QStringList{button()->isCheckable() ? toggleAction() : pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction() || action == toggleAction()) {
            if (reachable(button())) button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// The talk's dial: the time left in words, its text label being its face. A progress bar
// to AT-SPI (its ring is one, of the time left), which has no role for a timer of its own.
class DialClock : public QAccessibleWidget {
public:
    explicit DialClock(Dial* dial) : QAccessibleWidget(dial, QAccessible::ProgressBar) {}
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
        const auto* dial = static_cast<const Dial*>(widget());
        QString spoken;
        for (const QLabel* face : dial->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (face->isVisibleTo(dial) && !face->text().isEmpty()) {
                spoken = spokenTimeLeft(face->text());
                break;
            }
        if (dial->isStopped()) spoken += QStringLiteral("（一時停止）");
        return spoken;
    }
};

QAccessibleInterface* describe(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (const QVariant role = w->property("accessibleRole"); role.isValid())
        return new QAccessibleWidget(w, QAccessible::Role(role.toInt()));
    if (qobject_cast<ModalLayer*>(w)) return new QAccessibleWidget(w, QAccessible::Dialog);
    if (auto* dial = qobject_cast<Dial*>(w)) return new DialClock(dial);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return new Control(b);
    if (auto* label = qobject_cast<QLabel*>(w)) return new ShownText(label);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(describe);
        return true;
    }();
    (void)installed;
}

QString spokenTimeLeft(const QString& clock)
{
    static const QRegularExpression time(QStringLiteral("^(\\d+):(\\d\\d)$"));
    const QRegularExpressionMatch m = time.match(clock.trimmed());
    if (!m.hasMatch()) return clock;
    const int minutes = m.captured(1).toInt();
    const int seconds = m.captured(2).toInt();
    if (minutes == 0) return QStringLiteral("残り %1秒").arg(seconds);
    if (seconds == 0) return QStringLiteral("残り %1分").arg(minutes);
    return QStringLiteral("残り %1分%2秒").arg(minutes).arg(seconds);
}

} // namespace ui
