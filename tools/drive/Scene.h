#pragma once
// Finding the game's screens, dialogs and controls by the names the driver's commands use:
// a panel or dialog by its object name, a control by its view accessor, a list row by its
// number from 1 ("PlayerSetting.2.NameInputField", "Talk.Dialog.Yes").
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "Commands.h"

namespace drive {

// The screen panels in the order `screen` lists them.
const QStringList& panelNames();

// The named scene object (a panel or a dialog), preferring one that is shown.
QObject* findNamed(Session& session, const QString& name);

// A control (or object) by its dotted path; throws Error when a part is not found.
QObject* resolve(Session& session, const QString& path);

// The list rows of a panel (children of its scroll content, each carrying a view).
QList<QObject*> rowsOf(QObject* owner);

// What is open over the screens: the game's dialogs, then what the screen hooks report.
QList<Overlay> openOverlays(Session& session);

// The visible panels, then the open overlays, as `screen` answers.
QStringList screenNames(Session& session);

// Throws Error unless a player could reach the control now: shown in the hierarchy,
// enabled, and not covered by an overlay that does not hold it.
void checkReachable(Session& session, QObject* control, const QString& path);

// A label's, input field's or button's text.
QString textOf(QObject* control, const QString& path);

// Lays out what has changed since the last frame (a label's new text, rows just made), as a
// player's screen has done before the next touch lands or anyone looks at it. Qt leaves it to
// the event loop, which the driver runs only in frames.
void layOut();

} // namespace drive
