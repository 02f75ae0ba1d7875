#pragma once
// What the game scene's screen layouts share. Each screen is laid out in a file of its own
// (TitleLayout.cpp, GameSettingsLayout.cpp, ...) that builds its panel's controls and adds
// its view; the scene (GameSceneLayout.cpp) decides when each is built and adds the
// presenters. A control that a view finds carries the name of the view's accessor.
#include <QLatin1String>
#include <QString>

#include "screens/ui/Widgets.h"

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

namespace layout {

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
