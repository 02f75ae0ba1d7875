/*
 * Shows when the ad-free period ends as the screen opens, and goes back to the title on OK.
 */
#include "DeleteAdResultPresenter.h"

#include "DeleteAdResultView.h"
#include "ExpirationDate.h"
#include "model/GameDataManager.h"
#include "OfferSwitch.h"
#include "engine/Presenter.h"

DeleteAdResultPresenter::DeleteAdResultPresenter(QWidget* title, QWidget* deleteAdResult, DeleteAdResultView* view)
    : title(title), deleteAdResult(deleteAdResult), _view(view)
{
}

void DeleteAdResultPresenter::awake() { SetEvents(); }

void DeleteAdResultPresenter::SetEvents() { engine::onClick(_view->OKButton(), this, &DeleteAdResultPresenter::OnOKButtonClicked); }

void DeleteAdResultPresenter::Initialize()
{
    auto* data = GameDataManager::Instance();
    // Reloaded first, so the text shows the end that the offer has just saved.
    data->LoadDeleteAdTime();
    // The text looks like 2030/01/31 09:05, with the separators of the default locale.
    _view->ExpirationDateText()->setText(ads::expirationText(data->DeleteAdTime));
}

void DeleteAdResultPresenter::OnOKButtonClicked() { Back(); }

void DeleteAdResultPresenter::Back()
{
    ads::leaveFor(this, deleteAdResult, title);
}
