/*
 * Walks the players one by one through a ready panel naming the player and a learn panel with that
 * player's word, then shows the game start panel. The presenter keeps a single count of players
 * still to look, derives the current player's number from it and tells the view which panel to
 * show. Two buttons open the same dialog: Yes leaves for the game settings, No returns to the
 * round where it stood.
 */
#include "ShowThemePresenter.h"

#include "Dialog.h"
#include "engine/Presenter.h"
#include "model/GameDataManager.h"
#include "model/GameSettings.h"

// ---------------------------------------------------------------- view

void ShowThemeView::SetReadyActivate(bool active) { engine::setActive(Ready(), active); }
void ShowThemeView::SetLearnActivate(bool active) { engine::setActive(Learn(), active); }
void ShowThemeView::SetGameStartActivate(bool active) { engine::setActive(GameStart(), active); }

void ShowThemeView::UpdatePlayerText(int playerNo)
{
    const auto player = GameSettings::Instance()->GetPlayer(playerNo);
    if (player && PlayerText()) PlayerText()->setText(player->Name() + QStringLiteral("が\nこの画面を見てください"));
}

// The learn panel is hidden before the next player's name appears, so the previous word is out of
// sight. The signal goes out last, once panels and text are up to date.
void ShowThemeView::ShowReady(int playerNo)
{
    SetReadyActivate(true);
    SetLearnActivate(false);
    SetGameStartActivate(false);
    UpdatePlayerText(playerNo);
    emit readyShown(playerNo);
}

void ShowThemeView::ShowLearn(int playerNo)
{
    SetReadyActivate(false);
    SetLearnActivate(true);
    SetGameStartActivate(false);
    const auto player = GameSettings::Instance()->GetPlayer(playerNo);
    if (!player) return;
    const GameDataManager* data = GameDataManager::Instance();
    // The reading first: the word's label places it when it lays its new text out.
    if (ThemeReadingText()) ThemeReadingText()->setText(data->GetSubjectReading(player->PlayerType()));
    if (ThemeText()) ThemeText()->setText(data->GetSubject(player->PlayerType()));
}

void ShowThemeView::ShowGameStart()
{
    SetReadyActivate(false);
    SetLearnActivate(false);
    SetGameStartActivate(true);
    // Stays disabled until Initialize enables it again for a new round.
    if (ChangeQuestiongButton()) ChangeQuestiongButton()->setEnabled(false);
    if (PlayerText()) PlayerText()->setText(QString());
    emit gameStartShown();
}

// ---------------------------------------------------------------- presenter

void ShowThemePresenter::awake()
{
    // Connections are made here and not in Initialize, which runs again on later entries and would
    // duplicate them.
    SetEvents();
    Initialize();
}

void ShowThemePresenter::SetEvents()
{
    using P = ShowThemePresenter;
    engine::onClick(_view->ShowButton(), this, &P::OnShowButtonClicked);
    engine::onClick(_view->LearnButton(), this, &P::OnLearnButtonClicked);
    engine::onClick(_view->ChangeQuestiongButton(), this, &P::OnChangeQuestionButtonClicked);
    engine::onClick(_view->GameStartButton(), this, &P::OnGameStartButtonClicked);
    engine::onClick(_view->CancelGameStartButton(), this, &P::OnCancelGameStartButtonClicked);
    if (auto* d = engine::getComponent<Dialog>(dialog)) {
        d->YesButtonClickEvent.Add(this, &P::OnDialogYes);
        d->NoButtonClickEvent.Add(this, &P::OnDialogNo);
    }
}

void ShowThemePresenter::Initialize()
{
    engine::setActive(dialog, false);
    // Must precede GetPlayerNo: with 5 players the full count gives 5 - 5 + 1 = 1, while a
    // leftover 0 would give 6.
    remainShowPlayerNum = GameSettings::Instance()->PlayerNum();
    _view->ShowReady(GetPlayerNo());
    if (auto* b = _view->ChangeQuestiongButton()) b->setEnabled(true);
}

int ShowThemePresenter::GetPlayerNo() const { return GameSettings::Instance()->PlayerNum() - remainShowPlayerNum + 1; }

void ShowThemePresenter::OnShowButtonClicked() { _view->ShowLearn(GetPlayerNo()); }

void ShowThemePresenter::OnLearnButtonClicked()
{
    // Counted down before the number is derived: with 3 players the first click leaves 2, so
    // player 3 - 2 + 1 = 2 is next, and the third click reaches 0.
    --remainShowPlayerNum;
    if (remainShowPlayerNum == 0)
        _view->ShowGameStart();
    else
        _view->ShowReady(GetPlayerNo());
}

void ShowThemePresenter::OnChangeQuestionButtonClicked() { engine::setActive(dialog, true); }
void ShowThemePresenter::OnCancelGameStartButtonClicked() { engine::setActive(dialog, true); }
void ShowThemePresenter::OnGameStartButtonClicked() { Next(); }

void ShowThemePresenter::Next() { engine::switchScreen(showTheme, talk); }

void ShowThemePresenter::OnDialogYes()
{
    BackToGameSetting();
    engine::setActive(dialog, false);
}

void ShowThemePresenter::BackToGameSetting() { engine::switchScreen(showTheme, gameSettings); }

// The count and panels are untouched, so the same player carries on.
void ShowThemePresenter::OnDialogNo() { engine::setActive(dialog, false); }
