#pragma once
// The ad-free offer: a rewarded video for one day without interstitials.
#include <QPointer>
#include <QWidget>

#include "RewardOfferPresenter.h"

class DeleteAdView;

class DeleteAdPresenter : public RewardOfferPresenter {
    Q_OBJECT
public:
    DeleteAdPresenter(QWidget* title, QWidget* deleteAd, QWidget* deleteAdResult, DeleteAdView* view,
                      AdMobRewardVideo* adMobReward, MessageDialogPresenter* messageDialogPresenter);

    // Brings the offer into its entry state; called each time the offer is opened.
    void Initialize() override;
    // Handler for the rewarded video's OnAdClose.
    void OnHandleShowResultClosed() { videoClosed(); }
    // Back to the title; nothing subscribes it (the video reports no failure to show).
    void OnHandleShowResultFailed() { Back(); }

    bool HasDeleteAd = true;

protected:
    void awake() override;
    bool& rewardSaved() override { return HasDeleteAd; }
    bool saveReward() override;

private:
    void SetEvents();
    void OnYesButtonClicked() { playVideo(); }
    void OnNoButtonClicked() { Back(); }

    QPointer<DeleteAdView> _view;
};
