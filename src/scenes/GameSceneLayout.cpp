#include "GameSceneLayout.h"

#include "ScreenLayout.h"
#include "ads/AdMobInterstitial.h"
#include "app/UIManager.h"
#include "app/StartUp.h"
#include "engine/Engine.h"
#include "screens/Background.h"
#include "screens/GameSettingsPresenter.h"
#include "screens/PlayerSettingPresenter.h"
#include "screens/ResultPresenter.h"
#include "screens/SelectWolfPresenter.h"
#include "screens/ShowThemePresenter.h"
#include "screens/TalkDial.h"
#include "screens/TalkPresenter.h"
#include "screens/TitlePresenter.h"
#include "screens/ui/FillLayout.h"
#include "screens/ui/Style.h"
#include "screens/ui/Dial.h"
#include "screens/ui/Image.h"

namespace {

// An empty screen container for another subsystem to fill.
QWidget* emptyPanel(GameSceneRefs& refs, const QString& name)
{
    QWidget* panel = ui::panel(refs.screens, name);
    ui::fill(refs.screens, panel);
    return panel;
}

// Everything that is hidden when the scene starts: the other subsystems' parts now, and
// each other screen's content with its presenter (and the rules, with the settings screen)
// when that screen is first shown.
void buildHiddenParts(GameSceneRefs& refs, UIManager* uiManager)
{
    // Each screen's content and presenter are built the first time the screen is shown.
    auto& e = engine::Engine::instance();
    e.buildOnFirstShow(refs.gameSettings, [refs]() mutable {
        QAbstractButton* rulesButton = nullptr;
        GameSettingsView* view = layout::buildGameSettings(refs, &rulesButton);
        layout::buildHelp(refs, rulesButton);
        bindPanelSounds(refs, refs.gameSettings);
        engine::addComponent<GameSettingsPresenter>(refs.gameSettings, refs.gameSettings, refs.showTheme, refs.playerSetting, refs.title,
                                                    view);
    });
    e.buildOnFirstShow(refs.playerSetting, [refs]() mutable {
        PlayerSettingView* view = layout::buildPlayerSetting(refs);
        bindPanelSounds(refs, refs.playerSetting);
        engine::addComponent<PlayerSettingPresenter>(refs.playerSetting, refs.playerSetting, refs.gameSettings, view);
    });
    e.buildOnFirstShow(refs.showTheme, [refs]() mutable {
        QWidget* dialog = nullptr;
        ShowThemeView* view = layout::buildShowTheme(refs, &dialog);
        bindPanelSounds(refs, refs.showTheme);
        engine::addComponent<ShowThemePresenter>(refs.showTheme, refs.showTheme, refs.talk, refs.gameSettings, view, dialog);
    });
    e.buildOnFirstShow(refs.talk, [refs, uiManager]() mutable {
        QWidget* dialog = nullptr;
        ui::Dial* dial = nullptr;
        TalkView* view = layout::buildTalk(refs, &dialog, &dial);
        uiManager->DebugButton = view->DebugButton();
        bindPanelSounds(refs, refs.talk);
        auto* talk = engine::addComponent<TalkPresenter>(refs.talk, refs.talk, refs.selectWolf, refs.gameSettings, view, dialog);
        // After the presenter, so that each frame it shows the time the countdown just left.
        engine::addComponent<TalkDial>(refs.talk, talk, dial);
    });
    e.buildOnFirstShow(refs.selectWolf, [refs]() mutable {
        SelectWolfView* view = layout::buildSelectWolf(refs);
        bindPanelSounds(refs, refs.selectWolf);
        engine::addComponent<SelectWolfPresenter>(refs.selectWolf, refs.talk, refs.result, refs.selectWolf, view);
    });
    e.buildOnFirstShow(refs.result, [refs]() mutable {
        ResultView* view = layout::buildResult(refs);
        bindPanelSounds(refs, refs.result);
        engine::addComponent<ResultPresenter>(refs.result, refs.result, refs.title, refs.talk, refs.showTheme, refs.gameSettings, view,
                                              engine::getComponent<AdMobInterstitial>(refs.ads));
    });

    // The other subsystems' parts.
    buildAdPanels(refs);
    buildHouseAdPanels(refs);
    bindSounds(refs);
}

} // namespace

GameSceneRefs buildGameScene(QWidget* root)
{
    GameSceneRefs refs;
    refs.root = root;
    ui::applyStyle(root);

    refs.gameScene = engine::createObject(QStringLiteral("GameScene"), root);
    engine::addComponent<GameScene>(refs.gameScene);
    refs.managers = engine::createObject(QStringLiteral("Managers"), root);
    refs.ads = engine::createObject(QStringLiteral("Ads"), root);

    refs.background = new ui::Image(root);
    refs.background->setObjectName(QStringLiteral("Background"));
    ui::fill(root, refs.background);
    engine::addComponent<Background>(refs.background);
    auto* uiManager = engine::addComponent<UIManager>(refs.managers);
    uiManager->Background = refs.background;

    refs.screens = new QWidget(root);
    refs.screens->setObjectName(QStringLiteral("Screens"));
    ui::fill(root, refs.screens);

    // Every screen panel exists from the start, in stacking order, and all but the title
    // are hidden. Only the title is filled now, so that it is drawn sooner: the other
    // subsystems' parts follow at the start of the next frame, and each other screen the
    // first time it is shown.
    TitleView* titleView = layout::buildTitle(refs);
    refs.gameSettings = emptyPanel(refs, QStringLiteral("GameSettings"));
    refs.playerSetting = emptyPanel(refs, QStringLiteral("PlayerSetting"));
    refs.showTheme = emptyPanel(refs, QStringLiteral("ShowTheme"));
    refs.talk = emptyPanel(refs, QStringLiteral("Talk"));
    refs.selectWolf = emptyPanel(refs, QStringLiteral("SelectWolf"));
    refs.result = emptyPanel(refs, QStringLiteral("Result"));
    refs.addQuestion = emptyPanel(refs, QStringLiteral("AddQuestion"));
    refs.addQuestionResult = emptyPanel(refs, QStringLiteral("AddQuestionResult"));
    refs.deleteAd = emptyPanel(refs, QStringLiteral("DeleteAd"));
    refs.deleteAdResult = emptyPanel(refs, QStringLiteral("DeleteAdResult"));
    for (QWidget* panel : {refs.gameSettings, refs.playerSetting, refs.showTheme, refs.talk, refs.selectWolf, refs.result,
                           refs.addQuestion, refs.addQuestionResult, refs.deleteAd, refs.deleteAdResult})
        engine::setActive(panel, false);
    bindTitleClickSounds(refs);
    engine::addComponent<TitlePresenter>(refs.title, refs.title, refs.gameSettings, refs.addQuestion, refs.deleteAd, titleView,
                                         refs.background);
    engine::Engine::instance().buildNextFrame([refs, uiManager]() mutable { buildHiddenParts(refs, uiManager); });
    return refs;
}

void registerGameScene()
{
    engine::Engine::registerScene(QStringLiteral("GameScene"), [](QWidget* root) { buildGameScene(root); });
    engine::Engine::registerTemplate(PlayerSettingView::RowTemplate, [](QWidget* parent) { return layout::buildInputNameField(parent); });
    engine::Engine::registerTemplate(ResultView::RowTemplate, [](QWidget* parent) { return layout::buildResultPlayerContent(parent); });
}
