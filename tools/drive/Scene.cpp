/*
 * Walks the live object tree under the session's screen to find what a dotted path names and to
 * judge whether it can be used. resolve takes the first part by object name, then steps from each
 * object found to the next, through rowsOf for a number and namedPart for the rest. openOverlays
 * joins the fixed dialog table with what the registry reports, and both screenNames and
 * checkReachable build on its answer. Only the constant tables outlive a call, so every lookup
 * sees the tree as it stands then.
 */
#include "Scene.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "engine/Engine.h"
#include "engine/View.h"
#include "screens/Dialog.h"

namespace drive {
namespace {

// Dialogs that belong to a screen, by the name of their object under the panel.
struct DialogSpec {
    QString name;  // in `screen`
    QString panel; // empty: anywhere in the scene
    QString object;
};
const QList<DialogSpec>& dialogs()
{
    // A new row here has two effects: openOverlays reports the dialog while it is shown, and
    // collectRows no longer enters or counts objects with that name.
    static const QList<DialogSpec> specs = {
        {QStringLiteral("ShowTheme.Dialog"), QStringLiteral("ShowTheme"), QStringLiteral("Dialog")},
        {QStringLiteral("Talk.Dialog"), QStringLiteral("Talk"), QStringLiteral("Dialog")},
        {QStringLiteral("MessageDialog"), {}, QStringLiteral("MessageDialog")},
        {QStringLiteral("SaveErrorDialog"), {}, QStringLiteral("SaveErrorDialog")},
        {QStringLiteral("HouseAd"), {}, QStringLiteral("HouseAd")},
        {QStringLiteral("ReviewDialog"), {}, QStringLiteral("ReviewDialog")},
        {QStringLiteral("Help"), {}, QStringLiteral("Help")},
    };
    return specs;
}

bool isOverlayObject(const QObject* o)
{
    for (const auto& d : dialogs())
        if (o->objectName() == d.object) return true;
    return false;
}

engine::View* viewOf(const QObject* o) { return engine::getComponent<engine::View>(o); }

// The first of the named objects below `root` that is shown, or else the first found.
QObject* findBelow(QObject* root, const QString& name)
{
    if (!root) return nullptr;
    const QList<QObject*> found = root->findChildren<QObject*>(name);
    QObject* first = nullptr;
    for (QObject* o : found) {
        // Components sit in the same tree as scene objects and may carry the name too, so they are
        // passed over.
        if (qobject_cast<engine::Component*>(o)) continue;
        if (engine::isActiveInHierarchy(o)) return o;
        // A hidden match is still returned, so that checkReachable can say hidden where resolve
        // would otherwise report a missing control.
        if (!first) first = o;
    }
    return first;
}

// Depth first, in child order. An object with a view is a row and is not entered, so views inside
// it are not counted; one without a view is only a wrapper and is searched. Children A (view) and
// a box holding B and C (views) give A, B, C. Hidden rows count as well.
void collectRows(QObject* parent, QList<QObject*>& rows)
{
    for (QObject* child : parent->children()) {
        if (qobject_cast<engine::Component*>(child) || isOverlayObject(child)) continue;
        if (viewOf(child))
            rows.append(child);
        else
            collectRows(child, rows);
    }
}

bool isUnder(const QObject* o, const QObject* root)
{
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// A yes/no dialog's parts: "Yes", "No" and "Caption" (also by their accessor names).
QObject* dialogControl(const Dialog& dialog, const QString& part)
{
    if (part == QLatin1String("Yes") || part == QLatin1String("YesButton")) return dialog.YesButton();
    if (part == QLatin1String("No") || part == QLatin1String("NoButton")) return dialog.NoButton();
    if (part == QLatin1String("Caption")) return dialog.Caption();
    return nullptr;
}

// A named part of an object: a yes/no dialog's button, a view's control by accessor (a
// "Yes" also finds a "YesButton" accessor), or else an object of that name below it.
QObject* namedPart(QObject* current, const QString& part)
{
    if (auto* dialog = engine::getComponent<Dialog>(current))
        if (QObject* o = dialogControl(*dialog, part)) return o;
    if (auto* view = viewOf(current)) {
        if (QObject* o = view->control(part)) return o;
        if (QObject* o = view->control(part + QStringLiteral("Button"))) return o;
    }
    return findBelow(current, part);
}

// Signs count and overflow does not: "-1" is a number and ends as a missing row, while digits too
// large for an int are looked up as a name.
bool isNumber(const QString& s, int* value)
{
    bool ok = false;
    *value = s.toInt(&ok);
    return ok;
}

} // namespace

const QStringList& panelNames()
{
    static const QStringList names = {
        QStringLiteral("Title"),     QStringLiteral("GameSettings"), QStringLiteral("PlayerSetting"),
        QStringLiteral("ShowTheme"), QStringLiteral("Talk"),         QStringLiteral("SelectWolf"),
        QStringLiteral("Result"),    QStringLiteral("AddQuestion"),  QStringLiteral("AddQuestionResult"),
        QStringLiteral("DeleteAd"),  QStringLiteral("DeleteAdResult"),
    };
    return names;
}

QObject* findNamed(Session& session, const QString& name) { return findBelow(session.screen(), name); }

QList<QObject*> rowsOf(QObject* owner)
{
    QList<QObject*> rows;
    if (!owner) return rows;
    QObject* content = nullptr;
    if (auto* view = viewOf(owner)) content = view->control(QStringLiteral("ScrollViewContent"));
    collectRows(content ? content : owner, rows);
    return rows;
}

QObject* resolve(Session& session, const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('.'));
    // Splitting keeps empty parts, so "Talk.", ".Talk" and "Talk..Yes" are all refused here.
    if (path.isEmpty() || parts.contains(QString())) throw Error(QStringLiteral("bad control path: ") + path);
    QObject* current = findNamed(session, parts.first());
    if (!current) throw Error(QStringLiteral("no screen or dialog named ") + parts.first());
    QString sofar = parts.first();
    for (int i = 1; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QObject* next = nullptr;
        int row = 0;
        if (isNumber(part, &row)) {
            const QList<QObject*> rows = rowsOf(current);
            // Rows are numbered from 1: with three rows, "2" takes rows[1], and "0" or "4" throws.
            if (row < 1 || row > rows.size())
                throw Error(QStringLiteral("no row %1 in %2 (%3 rows)").arg(part, sofar).arg(rows.size()));
            next = rows[row - 1];
        } else {
            next = namedPart(current, part);
        }
        if (!next) throw Error(QStringLiteral("no control %1 in %2").arg(part, sofar));
        current = next;
        sofar += QLatin1Char('.') + part;
    }
    return current;
}

QList<Overlay> openOverlays(Session& session)
{
    QList<Overlay> open;
    for (const auto& d : dialogs()) {
        // A panel that is not found gives a null scope, for which findBelow returns null, so its
        // dialog counts as closed.
        QObject* scope = d.panel.isEmpty() ? session.screen() : findNamed(session, d.panel);
        QObject* dialog = findBelow(scope, d.object);
        if (dialog && engine::isActiveInHierarchy(dialog)) open.append({d.name, dialog});
    }
    open += registry::openOverlays(session);
    return open;
}

QStringList screenNames(Session& session)
{
    QStringList names;
    for (const QString& panel : panelNames()) {
        QObject* o = findNamed(session, panel);
        if (o && engine::isActiveInHierarchy(o)) names.append(panel);
    }
    for (const Overlay& o : openOverlays(session)) names.append(o.name);
    return names;
}

void checkReachable(Session& session, QObject* control, const QString& path)
{
    if (!engine::isActiveInHierarchy(control)) throw Error(path + QStringLiteral(" is hidden"));
    // isEnabled is also false when a parent widget is disabled. Objects that are not widgets skip
    // this test.
    if (auto* w = qobject_cast<QWidget*>(control); w && !w->isEnabled()) throw Error(path + QStringLiteral(" is disabled"));
    // The control must lie inside every open overlay, not just one of them; an overlay without a
    // root covers everything.
    for (const Overlay& o : openOverlays(session))
        if (!o.root || !isUnder(control, o.root)) throw Error(path + QStringLiteral(" is covered by ") + o.name);
}

QString textOf(QObject* control, const QString& path)
{
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    if (auto* field = qobject_cast<QLineEdit*>(control)) return field->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
    if (auto* edit = qobject_cast<QTextEdit*>(control)) return edit->toPlainText();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) return edit->toPlainText();
    // Other classes may offer their text as a property; one that does not exist gives an invalid
    // QVariant, which ends in the error.
    const QVariant text = control->property("text");
    if (text.canConvert<QString>() && text.isValid()) return text.toString();
    throw Error(path + QStringLiteral(" has no text"));
}

// A null receiver means every object with a pending layout request; posted events of other types
// stay queued.
void layOut() { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }

} // namespace drive
