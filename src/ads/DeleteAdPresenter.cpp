/*
 * Supplies the ad-free side of the reward offer, while the base class plays the video and calls
 * saveReward(). HasDeleteAd starts out true and is not cleared by the base here, so Initialize
 * must run before each offer; otherwise an earned reward would count as saved already.
 */
#include "DeleteAdPresenter.h"

#include "DeleteAdView.h"
#include "ExpirationDate.h"
#include "model/GameDataManager.h"
#include "model/SaveDataManager.h"

DeleteAdPresenter::DeleteAdPresenter(QWidget* title, QWidget* deleteAd, QWidget* deleteAdResult, DeleteAdView* view,
                                     AdMobRewardVideo* adMobReward, MessageDialogPresenter* messageDialogPresenter)
    : RewardOfferPresenter(title, deleteAd, deleteAdResult, adMobReward, messageDialogPresenter), _view(view)
{
    // Only the video this offer started earns the day.
    rewardOnlyForOwnVideo = true;
}

void DeleteAdPresenter::awake() { SetEvents(); }

void DeleteAdPresenter::SetEvents()
{
    engine::onClick(_view->YesButton(), this, &DeleteAdPresenter::OnYesButtonClicked);
    engine::onClick(_view->NoButton(), this, &DeleteAdPresenter::OnNoButtonClicked);
}

void DeleteAdPresenter::Initialize()
{
    engine::setActive(_view->YesButton(), true);
    engine::setActive(_view->NoButton(), true);
    HasDeleteAd = false;

    auto* data = GameDataManager::Instance();
    data->LoadDeleteAdTime();
    // Tested after the reload, so the date and its caption follow the stored period.
    const bool running = data->IsDeleteAdTime();
    engine::setActive(_view->ExpirationDateText(), running);
    engine::setActive(_view->ExpirationDateCaptionText(), running);
    if (running) _view->ExpirationDateText()->setText(ads::expirationText(data->DeleteAdTime));
    // Until playVideo sets ShowRewardAd, a reward that arrives is ignored.
    state = State::None;
}

// On false the base returns to the title without showing the result.
bool DeleteAdPresenter::saveReward() { return SaveDataManager::Instance().SaveDeleteAdTime(); }
