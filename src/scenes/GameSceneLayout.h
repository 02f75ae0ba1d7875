#pragma once
// The game scene's layout: every screen panel with its controls, presenter and view (each
// screen's controls in a layout file of its own, see ScreenLayout.h), the background, the
// shared-state holders and the ad components' object. Other subsystems fill their own parts
// through the hooks below, which the layout calls once the screens exist.
#include <QObject>
#include <QWidget>

namespace ui {
class Image;
}

// Everything of the game scene that the subsystems' layout hooks need.
struct GameSceneRefs {
    QWidget* root = nullptr;       // the scene root; the style sheet is applied here
    QObject* gameScene = nullptr;  // carries the GameScene start-up component
    QObject* managers = nullptr;   // carries UIManager (and other scene-wide holders)
    QObject* ads = nullptr;        // the ad components' object (AdMobInterstitial, AdMobRewardVideo)
    ui::Image* background = nullptr; // carries Background; below everything
    QWidget* screens = nullptr;    // the parent of the screen panels (each fills it)

    // Screen panels (objectName = driver name). All hidden at start except title.
    QWidget* title = nullptr;
    QWidget* gameSettings = nullptr;
    QWidget* playerSetting = nullptr;
    QWidget* showTheme = nullptr;
    QWidget* talk = nullptr;
    QWidget* selectWolf = nullptr;
    QWidget* result = nullptr;
    // Empty containers of the ad offers; buildAdPanels fills them.
    QWidget* addQuestion = nullptr;
    QWidget* addQuestionResult = nullptr;
    QWidget* deleteAd = nullptr;
    QWidget* deleteAdResult = nullptr;

    // Scene-wide dialogs, created by their owners' hooks as children of `root` (stack them
    // with ui::fill(root, dialog) so they cover the screens): MessageDialog (ads), HouseAd
    // and ReviewDialog (houseads).
    QWidget* messageDialog = nullptr;
    QWidget* houseAd = nullptr;
    QWidget* reviewDialog = nullptr;

    // On the title panel, outside TitleView: houseads attaches the privacy-policy link.
    QWidget* privacyPolicyButton = nullptr;
    // The rules of the game (HelpPresenter/HelpView), opened from the settings screen.
    QWidget* help = nullptr;
};

// The subsystems' parts of the layout (each defined by its owner).
void buildAdPanels(GameSceneRefs& refs);      // ads: offers, message dialog, ad components
void buildHouseAdPanels(GameSceneRefs& refs); // houseads: house ad, review dialog, links
void bindSounds(GameSceneRefs& refs);         // sound: the sound manager and click sounds
void bindTitleClickSounds(GameSceneRefs& refs); // sound: the title's click sounds, built first
void bindPanelSounds(GameSceneRefs& refs, QWidget* panel); // sound: a screen's own effects, as it is built

// Builds the whole scene under `root` (what the registered "GameScene" builder does).
GameSceneRefs buildGameScene(QWidget* root);

void registerGameScene();
