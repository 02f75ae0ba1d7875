#include "RewardOfferPresenter.h"

#include "AdMobRewardVideo.h"
#include "MessageDialogPresenter.h"
#include "OfferSwitch.h"

RewardOfferPresenter::RewardOfferPresenter(QWidget* title, QWidget* offer, QWidget* offerResult, AdMobRewardVideo* adMobReward,
                                           MessageDialogPresenter* messageDialogPresenter)
    : title(title), offer(offer), offerResult(offerResult), _adMobReward(adMobReward), _messageDialogPresenter(messageDialogPresenter)
{
}

void RewardOfferPresenter::playVideo()
{
    // While the panel is open each handler is subscribed at most once: a second Yes after
    // a refused attempt adds nothing.
    _adMobReward->OnAdRewarded.AddOnce(this, &RewardOfferPresenter::OnHandleShowRewarded);
    _adMobReward->OnAdClose.AddOnce(this, &RewardOfferPresenter::videoClosed);

    if (forgetsRewardOnPlayAndLeave) rewardSaved() = false;
    if (!_adMobReward->Show()) {
        _messageDialogPresenter->Show();
        return;
    }
    state = State::ShowRewardAd;
}

void RewardOfferPresenter::OnHandleShowRewarded()
{
    if (rewardOnlyForOwnVideo && state != State::ShowRewardAd) return;
    if (!rewardSaved()) {
        // A reward that could not be saved is not announced: back to the title, where the
        // save-failure notice tells the player.
        if (!saveReward()) {
            state = State::None;
            Back();
            return;
        }
        rewardSaved() = true;
    }
    state = State::None;
    Next();
}

void RewardOfferPresenter::videoClosed()
{
    if (rewardSaved())
        Next();
    else
        Back();
}

void RewardOfferPresenter::Next() { leaveFor(offerResult); }

void RewardOfferPresenter::Back() { leaveFor(title); }

void RewardOfferPresenter::leaveFor(QWidget* to)
{
    ads::leaveFor(this, offer, to);
    if (forgetsRewardOnPlayAndLeave) rewardSaved() = false;
    _adMobReward->OnAdRewarded.Remove(this, &RewardOfferPresenter::OnHandleShowRewarded);
    _adMobReward->OnAdClose.Remove(this, &RewardOfferPresenter::videoClosed);
}
