/*
 * Offers a rewarded video and, once the reward arrives, saves the new ad-free end before moving to
 * the result screen. A closing without a reward, a refusal or a failed save leads back to the
 * title. Both ways out drop the video subscriptions.
 */
#include "DeleteAdPresenter.h"

#include "AdMobRewardVideo.h"
#include "DeleteAdView.h"
#include "ExpirationDate.h"
#include "MessageDialogPresenter.h"
#include "model/GameDataManager.h"
#include "model/SaveDataManager.h"
#include "OfferSwitch.h"
#include "engine/Presenter.h"

DeleteAdPresenter::DeleteAdPresenter(QWidget* title, QWidget* deleteAd, QWidget* deleteAdResult, DeleteAdView* view,
                                     AdMobRewardVideo* adMobReward, MessageDialogPresenter* messageDialogPresenter)
    : title(title), deleteAd(deleteAd), deleteAdResult(deleteAdResult), _view(view), _adMobReward(adMobReward),
      _messageDialogPresenter(messageDialogPresenter)
{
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
    // Neither way out resets this flag, so it must be cleared at each opening; otherwise an
    // earlier reward would skip the next save.
    HasDeleteAd = false;

    auto* data = GameDataManager::Instance();
    // Loaded before the test, so that both the test and the text use the stored end.
    data->LoadDeleteAdTime();
    const bool running = data->IsDeleteAdTime();
    engine::setActive(_view->ExpirationDateText(), running);
    engine::setActive(_view->ExpirationDateCaptionText(), running);
    if (running) _view->ExpirationDateText()->setText(ads::expirationText(data->DeleteAdTime));
    state = State::None;
}

void DeleteAdPresenter::OnYesButtonClicked()
{
    // While the panel is open each handler is subscribed at most once.
    _adMobReward->OnAdRewarded.AddOnce(this, &DeleteAdPresenter::OnHandleShowRewarded);
    // Both subscriptions survive a refused Show and stay until Next or Back removes them.
    _adMobReward->OnAdClose.AddOnce(this, &DeleteAdPresenter::OnHandleShowResultClosed);

    // A refused Show raises no event, so the dialog is the player's only answer here, and the
    // offer stays open for another try.
    if (!_adMobReward->Show()) {
        _messageDialogPresenter->Show();
        return;
    }
    // Setting this after Show is early enough, since the events are raised from the per-frame step
    // and not inside Show.
    state = State::ShowRewardAd;
}

void DeleteAdPresenter::OnHandleShowRewarded()
{
    // Only the video this offer started earns the day.
    if (state != State::ShowRewardAd) return;
    if (!HasDeleteAd) {
        // An end that could not be saved is not shown as a new ad-free day: back to the
        // title, where the save-failure notice tells the player.
        if (!SaveDataManager::Instance().SaveDeleteAdTime()) {
            state = State::None;
            Back();
            return;
        }
        HasDeleteAd = true;
    }
    state = State::None;
    // Next also removes the close handler, so the closing that follows does not switch screens a
    // second time.
    Next();
}

void DeleteAdPresenter::OnHandleShowResultClosed()
{
    if (HasDeleteAd)
        Next();
    else
        Back();
}

void DeleteAdPresenter::OnHandleShowResultFailed() { Back(); }

void DeleteAdPresenter::OnNoButtonClicked() { Back(); }

void DeleteAdPresenter::Next()
{
    // The switch runs the result presenter's Initialize, which reloads the end time, so the save
    // must be done by now.
    ads::leaveFor(this, deleteAd, deleteAdResult);
    Unsubscribe();
}

void DeleteAdPresenter::Back()
{
    ads::leaveFor(this, deleteAd, title);
    Unsubscribe();
}

void DeleteAdPresenter::Unsubscribe()
{
    _adMobReward->OnAdRewarded.Remove(this, &DeleteAdPresenter::OnHandleShowRewarded);
    _adMobReward->OnAdClose.Remove(this, &DeleteAdPresenter::OnHandleShowResultClosed);
}
