/*
 * Runs the title screen: waking connects the four buttons, then initialises the game settings and
 * shows the title picture. Three buttons lead to other screens, each changing to the game picture
 * before the switch; the help button opens a page in the browser and leaves this screen up.
 */
#include "TitlePresenter.h"

#include "Background.h"
#include "engine/Presenter.h"
#include "app/AppConfig.h"
#include "model/GameSettings.h"
#include "services/Browser.h"
#include "services/Services.h"

void TitlePresenter::awake()
{
    SetEvents();
    Initialize();
}

void TitlePresenter::SetEvents()
{
    engine::onClick(_view->StartButton(), this, &TitlePresenter::OnStartButtonClicked);
    engine::onClick(_view->HelpButton(), this, &TitlePresenter::OnHelpButtonClicked);
    engine::onClick(_view->AddQuestionButton(), this, &TitlePresenter::OnAddQuestionButtonClicked);
    engine::onClick(_view->DeleteAdButton(), this, &TitlePresenter::OnDeleteAdButtonClicked);
}

void TitlePresenter::Initialize()
{
    GameSettings::Instance()->Initialize();
    ChangeBackground(BackgroundType::Title);
}

void TitlePresenter::OnStartButtonClicked() { Next(); }

void TitlePresenter::OnHelpButtonClicked()
{
    // With no browser service on the platform, the press does nothing.
    if (auto* browser = platform::services().browser) browser->openUrl(AppConfig::get().helpUrl);
}

void TitlePresenter::OnAddQuestionButtonClicked() { NextToAddQuestion(); }
void TitlePresenter::OnDeleteAdButtonClicked() { NextToDeleteAd(); }

void TitlePresenter::Next()
{
    ChangeBackground(BackgroundType::Game);
    engine::switchScreen(title, gameSettings);
}

void TitlePresenter::NextToAddQuestion()
{
    ChangeBackground(BackgroundType::Game);
    engine::switchScreen(title, addQuestion);
}

void TitlePresenter::NextToDeleteAd()
{
    ChangeBackground(BackgroundType::Game);
    engine::switchScreen(title, deleteAd);
}

void TitlePresenter::ChangeBackground(BackgroundType type)
{
    // The leading :: picks the class, as plain Background here is the member holding the widget;
    // without that component the picture stays as it is.
    if (auto* bg = engine::getComponent<::Background>(Background)) bg->ChangeImage(type);
}
