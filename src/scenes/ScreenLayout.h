#pragma once
// What the game scene's screen layouts share. Each screen is laid out in a file of its own
// (TitleLayout.cpp, GameSettingsLayout.cpp, ...) that builds its panel's controls and adds
// its view; the scene (GameSceneLayout.cpp) decides when each is built and adds the
// presenters. A control that a view finds carries the name of the view's accessor.
#include <QLatin1String>
#include <QString>

#include "screens/ui/Glyph.h"

class QAbstractButton;
class QBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;
struct GameSceneRefs;

class GameSettingsView;
class HelpView;
class PlayerSettingView;
class ResultView;
class SelectWolfView;
class ShowThemeView;
class TalkView;
class TitleView;
namespace ui {
class Button;
class Dial;
class Image;
} // namespace ui

namespace layout {

// No control that shows a player's word, ends the talk, starts another talk or leaves the
// result lies, at any window size from 360x640 up, where a control of the screen shown just
// before it lay. A person presses again at any tempo, because they were not sure the first
// press took: whatever appears under that finger must be harmless or do the same thing (the
// resume button in the place of stop). The show button also needs a hold; the result's ways
// out also wait a second before they take a press; the keyboard focus never starts on any
// of them. The settings screen is a list of controls from top to bottom: what follows it
// (the ready card) keeps clear of its bottom bar, where the press that leaves it is made.
// tests/drive_overlap_test.cpp checks every move of a round at 360x640, 540x960, 1280x720.

// The height of the band at the bottom of the talk that holds its minute buttons and stop
// (both screens' panels end at the same place): the wolf selection after it keeps that band
// free of buttons.
constexpr int kTalkButtonsBand = 150;

// Names a control after the accessor through which its view finds it.
template <class W>
W* named(W* control, const char* accessor)
{
    control->setObjectName(QLatin1String(accessor));
    return control;
}

// The screen panel `name` filling the screens area (made if it does not exist yet), with
// its content widget (`content`, at most a phone column wide) and that widget's layout.
QWidget* screenPanel(GameSceneRefs& refs, const QString& name, QVBoxLayout** layout, QWidget** content, int spacing = 16);
// A screen's title row: the heading centred between an optional button on each side.
QLabel* headingRow(QWidget* parent, QVBoxLayout* layout, const QString& heading, QWidget* left = nullptr, QWidget* right = nullptr);
// The sound switch of a screen played on (the sound bindings make it work, with the same
// stored setting as the title's).
QAbstractButton* muteButton(QWidget* parent);
// A centred text, added to a layout.
QLabel* centred(QWidget* parent, QBoxLayout* into, const QString& text, const char* role);
// A tall main button, added to a layout; with `focusPanel`, it takes the keyboard focus
// each time that panel shows.
ui::Button* bigButton(QWidget* parent, QBoxLayout* into, const QString& caption, const char* role, int height,
                      QWidget* focusPanel = nullptr, const QString& accessibleName = {});
// Hides `picture` while `area` is shorter than `minHeight`, so that in a small window the
// texts and buttons keep their room.
void hideWhenShort(QWidget* area, QWidget* picture, int minHeight);
// A card with a drawn picture at its top, added to a layout; `body` receives its layout.
ui::Image* glyphCard(QWidget* parent, QBoxLayout* into, ui::Glyph::Kind kind, int size, QBoxLayout** body);

// Each screen's layout with its view.
TitleView* buildTitle(GameSceneRefs& refs);
// With the link that opens the rules, which buildHelp binds.
GameSettingsView* buildGameSettings(GameSceneRefs& refs, QAbstractButton** rulesButton);
PlayerSettingView* buildPlayerSetting(GameSceneRefs& refs);
// With the yes/no dialog back to the settings.
ShowThemeView* buildShowTheme(GameSceneRefs& refs, QWidget** dialog);
// With the yes/no dialog that ends the game, and the dial the time sits on.
TalkView* buildTalk(GameSceneRefs& refs, QWidget** dialog, ui::Dial** dial);
SelectWolfView* buildSelectWolf(GameSceneRefs& refs);
ResultView* buildResult(GameSceneRefs& refs);
// The rules' panel with its view and presenter, opened by `rulesButton`.
void buildHelp(GameSceneRefs& refs, QAbstractButton* rulesButton);

// The templates of the list rows.
QWidget* buildInputNameField(QWidget* parent);
QWidget* buildResultPlayerContent(QWidget* parent);

} // namespace layout
