/*
 * Shows the end of the ad-free period on the result panel, formatted like the date in the offer
 * itself.
 */
#include "DeleteAdResultPresenter.h"

#include "DeleteAdResultView.h"
#include "ExpirationDate.h"
#include "model/GameDataManager.h"

DeleteAdResultPresenter::DeleteAdResultPresenter(QWidget* title, QWidget* deleteAdResult, DeleteAdResultView* view)
    : RewardResultPresenter(title, deleteAdResult), _view(view)
{
}

void DeleteAdResultPresenter::Initialize()
{
    auto* data = GameDataManager::Instance();
    // Reloaded first, so the text shows the stored end and not an earlier one.
    data->LoadDeleteAdTime();
    _view->ExpirationDateText()->setText(ads::expirationText(data->DeleteAdTime));
}

QAbstractButton* DeleteAdResultPresenter::OKButton() const { return _view->OKButton(); }
