#pragma once
// What a screen reader (AT-SPI on Linux) is told of the game's controls. Qt describes most
// widgets itself; this adds what a player who cannot see the screen needs at the table:
//  - a text that is not on the screen is not read out either (the word on the reveal,
//    once its player has put it away, stays in its hidden label);
//  - a button presses through its accessible action only while a player could press it:
//    shown, enabled and not under an open dialog (hidden screens keep their buttons);
//  - a dialog's layer is a dialog, named by its question; the talk's dial says the time
//    left in words ("残り 2分30秒").
// A widget can also be given a role by the property "accessibleRole" (a QAccessible::Role).
#include <QString>

namespace ui {

// Installs the descriptions for the whole application; once is enough, more is harmless.
void installAccessibility();

// "残り 2分30秒" for the clock text "2:30" (the time left as the talk's dial shows it);
// the text itself when it is no such time.
QString spokenTimeLeft(const QString& clock);

} // namespace ui
