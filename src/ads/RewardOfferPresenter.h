#pragma once
// What the two rewarded-video offers (one more question, a day without interstitials) do
// alike: Yes plays the video, or says in the message dialog that none is ready; the reward
// is saved and leads on to the offer's result panel; a video closed before its reward leads
// back to the title; No goes back. Each offer adds its own entry state and its own reward.
#include <QPointer>
#include <QWidget>

#include "engine/Presenter.h"

class AdMobRewardVideo;
class MessageDialogPresenter;

class RewardOfferPresenter : public engine::Presenter {
    Q_OBJECT
public:
    enum class State : qint32 { None = 0, ShowRewardAd = 1 };

    // Handler for the rewarded video's OnAdRewarded.
    void OnHandleShowRewarded();

    State state = State::None;

protected:
    RewardOfferPresenter(QWidget* title, QWidget* offer, QWidget* offerResult, AdMobRewardVideo* adMobReward,
                         MessageDialogPresenter* messageDialogPresenter);

    // The offer's flag for a reward of this attempt saved.
    virtual bool& rewardSaved() = 0;
    // Stores the reward; false when the save did not reach the disk.
    virtual bool saveReward() = 0;

    // Yes: the video shown (the handlers subscribed, at most once while the panel is open),
    // or the message dialog when it cannot be.
    void playVideo();
    // The video closed: on to the result when its reward was saved, else back to the title.
    void videoClosed();
    void Next();
    void Back();

    // Set by an offer whose reward counts only while the video it started plays.
    bool rewardOnlyForOwnVideo = false;
    // Set by an offer that forgets a saved reward as a video starts and as the panel is left.
    bool forgetsRewardOnPlayAndLeave = false;

    QPointer<QWidget> title;
    QPointer<QWidget> offer;       // the offer's own panel
    QPointer<QWidget> offerResult; // the panel that shows what the reward brought
    QPointer<AdMobRewardVideo> _adMobReward;
    QPointer<MessageDialogPresenter> _messageDialogPresenter;

private:
    void leaveFor(QWidget* to);
};
