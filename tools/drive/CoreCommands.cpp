// The driver's own commands: looking at the screens, tapping and typing, and moving time.
#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <cmath>

#include "Commands.h"
#include "Scene.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/View.h"
#include "services/Services.h"
#include "services/doubles/RecordingBrowser.h"

namespace drive {
namespace {

QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

// Empty parts are dropped, so repeated or leading spaces never produce blank words, and blank
// arguments give an empty list.
QStringList words(const QString& args) { return args.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// Insists on exactly one word, so a path containing a space cannot be given. The commands that
// take a single number use it too and parse the word afterwards.
QString onePath(const QString& args, const char* usage)
{
    const QStringList w = words(args);
    if (w.size() != 1) throw Error(QStringLiteral("usage: ") + QLatin1String(usage));
    return w.first();
}

double number(const QString& text, const char* what)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v)) throw Error(QStringLiteral("%1 is not a number: %2").arg(QLatin1String(what), text));
    return v;
}

// Kept apart from number() because `clock` accepts negative values, while `frames` and
// `background` do not.
void requireAtLeastZero(double v, const char* what)
{
    if (v < 0) throw Error(QStringLiteral("%1 must not be negative").arg(QLatin1String(what)));
}

template <class T>
T* controlAs(Session& s, const QString& path, const char* kind)
{
    QObject* o = resolve(s, path);
    auto* typed = qobject_cast<T*>(o);
    if (!typed) throw Error(QStringLiteral("%1 is not %2").arg(path, QLatin1String(kind)));
    return typed;
}

// One list row as a player reads it: its labels in field order, then what its input
// fields hold (an empty field adds nothing).
QString rowText(QObject* row)
{
    // Two lists keep every label ahead of the field contents, however the controls are mixed:
    // label A, field 5, label B reads "A B 5". An empty label is still appended and leaves an
    // extra space.
    QStringList labels, fields;
    if (auto* view = engine::getComponent<engine::View>(row))
        for (const auto& [name, control] : view->controls()) {
            if (auto* label = qobject_cast<QLabel*>(control))
                labels.append(label->text());
            else if (auto* field = qobject_cast<QLineEdit*>(control); field && !field->text().isEmpty())
                fields.append(field->text());
        }
    return (labels + fields).join(QLatin1Char(' '));
}

Command screen(QStringLiteral("screen"), [](Session& s, const QString&) { return screenNames(s).join(QLatin1Char(' ')); });

Command tap(QStringLiteral("tap"), [](Session& s, const QString& args) {
    const QString path = onePath(args, "tap P.C");
    auto* button = controlAs<QAbstractButton>(s, path, "a button or toggle");
    // click() calls the button directly instead of sending a mouse event through the window, so an
    // overlay would not stop it. This check has to come first.
    checkReachable(s, button, path);
    button->click();
    return QString();
});

Command typeText(QStringLiteral("type"), [](Session& s, const QString& args) {
    // Only the first space separates, so the text keeps its own spaces. With no space the index is
    // -1, left(-1) returns the whole string and the empty text leads to the usage error.
    const qsizetype space = args.indexOf(QLatin1Char(' '));
    const QString path = args.left(space);
    const QString text = space < 0 ? QString() : args.mid(space + 1);
    if (path.isEmpty() || text.isEmpty()) throw Error(QStringLiteral("usage: type P.ROW.C TEXT"));
    auto* field = controlAs<QLineEdit>(s, path, "an input field");
    checkReachable(s, field, path);
    // Read-only stops a user's edits, not calls made from code, so insert() needs this check
    // before it.
    if (field->isReadOnly()) throw Error(path + QStringLiteral(" is read-only"));
    // As a keyboard would: the text goes in at the end and stops at the field's limit.
    field->setFocus(Qt::OtherFocusReason);
    // Moving to the end without marking also drops any selection, which insert() would otherwise
    // replace.
    field->end(false);
    field->insert(text);
    return QString();
});

Command text(QStringLiteral("text"), [](Session& s, const QString& args) {
    const QString path = onePath(args, "text P.C");
    return textOf(resolve(s, path), path);
});

Command visible(QStringLiteral("visible"), [](Session& s, const QString& args) {
    return boolText(engine::isActiveInHierarchy(resolve(s, onePath(args, "visible P.C"))));
});

Command enabled(QStringLiteral("enabled"), [](Session& s, const QString& args) {
    const QString path = onePath(args, "enabled P.C");
    auto* w = qobject_cast<QWidget*>(resolve(s, path));
    if (!w) throw Error(path + QStringLiteral(" is not a control"));
    // Also false when the control itself is enabled but one of its parents is disabled.
    return boolText(w->isEnabled());
});

Command checked(QStringLiteral("checked"), [](Session& s, const QString& args) {
    const QString path = onePath(args, "checked P.C");
    auto* button = controlAs<QAbstractButton>(s, path, "a toggle");
    // The cast lets plain push buttons through as well; they would answer "false" as if they were
    // toggles switched off.
    if (!button->isCheckable()) throw Error(path + QStringLiteral(" is not a toggle"));
    return boolText(button->isChecked());
});

Command rows(QStringLiteral("rows"), [](Session& s, const QString& args) {
    const QString path = onePath(args, "rows P");
    QStringList texts;
    // A row without a View still adds an empty text, so positions in the answer match the order of
    // rowsOf.
    for (QObject* row : rowsOf(resolve(s, path))) texts.append(rowText(row));
    return texts.join(QStringLiteral(" | "));
});

Command frames(QStringLiteral("frames"), [](Session& s, const QString& args) {
    const QStringList w = words(args);
    if (w.isEmpty() || w.size() > 2) throw Error(QStringLiteral("usage: frames N [DT]"));
    bool ok = false;
    const int n = w[0].toInt(&ok);
    if (!ok || n < 0) throw Error(QStringLiteral("frame count must be a whole number from 0: ") + w[0]);
    // `frames 30` covers half a second, `frames 10 0.5` five seconds. A DT of 0 is allowed and
    // runs frames in which no time passes.
    const double dt = w.size() > 1 ? number(w[1], "frame time") : 1.0 / 60.0;
    requireAtLeastZero(dt, "frame time");
    for (int i = 0; i < n; ++i) s.frame(dt);
    return QString();
});

Command background(QStringLiteral("background"), [](Session& s, const QString& args) {
    const double seconds = number(onePath(args, "background S"), "seconds");
    requireAtLeastZero(seconds, "seconds");
    engine::Engine& e = s.engine();
    e.setPaused(true);
    // The whole span passes in one step while the engine is paused, with no frame run: `background
    // 90` gives 90 seconds and no ticks. Resuming comes last, so the game wakes with the time
    // already gone.
    s.clock().advance(seconds);
    e.setPaused(false);
    return QString();
});

Command clock(QStringLiteral("clock"), [](Session& s, const QString& args) {
    s.clock().jumpWall(number(onePath(args, "clock S"), "seconds"));
    return QString();
});

Command seed(QStringLiteral("seed"), [](Session& s, const QString& args) {
    const QString value = onePath(args, "seed N");
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok) throw Error(QStringLiteral("seed must be a whole number: ") + value);
    // The returned host is not used. The call stands before initState, so nothing it does can
    // disturb the new seed.
    s.run();
    engine::Random::initState(n);
    return QString();
});

Command restart(QStringLiteral("restart"), [](Session& s, const QString&) {
    s.restart();
    return QString();
});

Command quit(QStringLiteral("quit"), [](Session& s, const QString&) {
    s.requestQuit();
    return QString();
});

// The addresses handed to the browser since the last `opened`.
Command opened(QStringLiteral("opened"), [](Session& s, const QString&) {
    // A reference, so that clear() empties the browser's own list; with a copy the next `opened`
    // would repeat these addresses.
    QStringList& opened = s.run().browser().opened;
    const QString list = opened.join(QStringLiteral(" | "));
    opened.clear();
    return list;
});

// A picture of the screen as a player would see it, overlay included (PNG).
Command shot(QStringLiteral("shot"), [](Session& s, const QString& args) {
    // The whole trimmed argument is the file name, so unlike a control path it may contain spaces.
    if (args.trimmed().isEmpty()) throw Error(QStringLiteral("usage: shot FILE"));
    QWidget* screen = s.screen();
    layOut();
    QPixmap picture = screen->grab();
    {
        // The overlay is not part of the widget, so grab() misses it and it is painted on top. The
        // inner block ends the painter before the pixmap is saved.
        QPainter painter(&picture);
        s.engine().paintOverlay(painter, screen->size());
    }
    // The format is fixed, so the file holds PNG data whatever its extension.
    if (!picture.save(args.trimmed(), "PNG")) throw Error(QStringLiteral("cannot write ") + args.trimmed());
    return QString();
});

// The names are read when the command runs, after all static Command objects have registered, so
// the order in which files are initialised cannot hide any.
Command help(QStringLiteral("help"), [](Session&, const QString&) { return registry::commandNames().join(QLatin1Char(' ')); });

} // namespace
} // namespace drive
