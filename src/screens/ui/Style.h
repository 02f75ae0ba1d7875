#pragma once
// The game's look in one place: its colours, its typeface, the style sheet and small
// factories for the controls, so every panel (the game's, the ad offers', the house ad's)
// looks and behaves the same. Classes of the style sheet are set with the "role" property
// (see assets/style/oddword.qss for the list).
#include <QColor>
#include <QFont>
#include <QString>

class QBoxLayout;
class QLabel;
class QScrollArea;
class QWidget;

namespace ui {

class Button;
class Toggle;
class Image;

// The colour scheme: a night sky behind warm, paper-like cards.
namespace colors {
inline const QColor night{0x1d, 0x17, 0x47};      // deepest background
inline const QColor dusk{0x4a, 0x2c, 0x7d};       // background, lower part
inline const QColor ink{0x2b, 0x21, 0x45};        // text on cards
inline const QColor paper{0xff, 0xf8, 0xec};      // cards
inline const QColor paperLine{0xec, 0xdf, 0xc8};  // separators and borders on cards
inline const QColor accent{0xff, 0x7a, 0x59};     // primary buttons, highlights
inline const QColor accentDark{0xe0, 0x5a, 0x3b}; // primary buttons, pressed
inline const QColor moon{0xff, 0xd8, 0x6b};       // the moon, the timer's warm accent
inline const QColor wolf{0xd9, 0x3f, 0x5c};       // wolves on the result
inline const QColor citizen{0x2f, 0x9e, 0x8f};    // citizens on the result
inline const QColor muted{0x8a, 0x7f, 0xa3};      // secondary text on cards
inline const QColor onNight{0xf4, 0xef, 0xff};    // text on the night background
} // namespace colors

// The typeface of the whole game: the families wanted, in order of preference.
QStringList fontFamilies();
QFont font(int pixelSize, bool bold = false);

// The style sheet (":/assets/style/oddword.qss"), applied to a scene root with the font.
QString styleSheet();
void applyStyle(QWidget* root);

// Controls with their style class and accessible name. `accessibleName` defaults to the
// caption; give one for buttons whose caption is a symbol ("+", "‹").
Button* button(QWidget* parent, const QString& caption, const char* role = "primary", const QString& accessibleName = {});
QLabel* label(QWidget* parent, const QString& text, const char* role = "body");
Toggle* toggle(QWidget* parent, const QString& caption);
// A rounded paper card (an Image, so it can be animated) with a vertical layout inside.
Image* card(QWidget* parent, QBoxLayout** layout = nullptr, int spacing = 12);
// A plain widget (a panel or sub-panel) with the given object name; with a style class, a
// Panel the style sheet draws (a list row).
QWidget* panel(QWidget* parent, const QString& objectName, const char* role = nullptr);
// A vertical scroll list whose content lays its children out one below the other.
QScrollArea* scrollList(QWidget* parent, QWidget** content, int spacing = 10);
// The same list, asking to be as tall as its content at its width: in a card that is laid
// out at its preferred height (a dialog), everything shows when the screen has the room,
// and it scrolls only when it has not.
QScrollArea* contentScrollList(QWidget* parent, QWidget** content, int spacing = 10);
// The scroll list that `w` lies in, or null.
QScrollArea* listHolding(QWidget* w);
// Adds a row at the end of a scroll list's content.
void addToList(QWidget* content, QWidget* row);

// Sets the style class of a widget and re-polishes it so the change shows.
void setRole(QWidget* widget, const char* role);

// Makes every widget below `root` that is not explicitly hidden visible. Widgets created
// under an already shown parent stay unshown in Qt until asked; the engine counts them as
// active, so the screen must match.
void showTree(QWidget* root);

} // namespace ui
