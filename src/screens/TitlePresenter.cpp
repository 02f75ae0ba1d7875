#include "TitlePresenter.h"

#include "Background.h"
#include "GameSettingsPresenter.h"
#include "ScreenSwitch.h"
#include "ads/AddQuestionPresenter.h"
#include "ads/DeleteAdPresenter.h"
#include "app/AppConfig.h"
#include "model/GameSettings.h"
#include "platform/Browser.h"
#include "platform/Services.h"

void TitlePresenter::awake()
{
    SetEvents();
    Initialize();
}

void TitlePresenter::SetEvents()
{
    OnClick(_view->StartButton(), this, &TitlePresenter::OnStartButtonClicked);
    OnClick(_view->HelpButton(), this, &TitlePresenter::OnHelpButtonClicked);
    OnClick(_view->AddQuestionButton(), this, &TitlePresenter::OnAddQuestionButtonClicked);
    OnClick(_view->DeleteAdButton(), this, &TitlePresenter::OnDeleteAdButtonClicked);
}

void TitlePresenter::Initialize()
{
    GameSettings::Instance()->Initialize();
    ChangeBackground(BackgroundType::Title);
}

void TitlePresenter::OnStartButtonClicked() { Next(); }

void TitlePresenter::OnHelpButtonClicked()
{
    if (auto* browser = platform::services().browser) browser->openUrl(AppConfig::get().helpUrl);
}

void TitlePresenter::OnAddQuestionButtonClicked() { NextToAddQuestion(); }
void TitlePresenter::OnDeleteAdButtonClicked() { NextToDeleteAd(); }

void TitlePresenter::Next()
{
    ChangeBackground(BackgroundType::Game);
    SwitchScreen<GameSettingsPresenter>(title, gameSettings);
}

void TitlePresenter::NextToAddQuestion()
{
    ChangeBackground(BackgroundType::Game);
    SwitchScreen<AddQuestionPresenter>(title, addQuestion);
}

void TitlePresenter::NextToDeleteAd()
{
    ChangeBackground(BackgroundType::Game);
    SwitchScreen<DeleteAdPresenter>(title, deleteAd);
}

void TitlePresenter::ChangeBackground(BackgroundType type)
{
    if (auto* bg = engine::getComponent<::Background>(Background)) bg->ChangeImage(type);
}
