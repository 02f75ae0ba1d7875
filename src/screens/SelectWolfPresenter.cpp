#include "SelectWolfPresenter.h"

#include "ResultPresenter.h"
#include "engine/Presenter.h"

void SelectWolfPresenter::awake() { SetEvents(); }

void SelectWolfPresenter::Initialize()
{
    // The result shows what the deal decided, known from here on: while the players choose,
    // its rows are filled and laid out in the still frames, so that OK only shows them.
    if (auto* view = engine::getComponent<ResultView>(result)) view->PrepareWhenIdle();
}

void SelectWolfPresenter::SetEvents()
{
    engine::onClick(_view->OKButton(), this, &SelectWolfPresenter::OnOKButtonClicked);
    engine::onClick(_view->ExtraButton(), this, &SelectWolfPresenter::OnExtraTalkButtonClicked);
}

void SelectWolfPresenter::OnOKButtonClicked() { Next(); }
void SelectWolfPresenter::OnExtraTalkButtonClicked() { Back(); }
void SelectWolfPresenter::Next() { engine::switchScreen(selectWolf, result); }
void SelectWolfPresenter::Back() { engine::switchScreen(selectWolf, talk); }
