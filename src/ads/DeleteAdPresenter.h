#pragma once
// The ad-free offer: a rewarded video for one day without interstitials.
#include <QPointer>
#include <QWidget>

#include "engine/Presenter.h"

class DeleteAdView;
class AdMobRewardVideo;
class MessageDialogPresenter;

class DeleteAdPresenter : public engine::Presenter {
    Q_OBJECT
public:
    enum class State : qint32 { None = 0, ShowRewardAd = 1 };

    DeleteAdPresenter(QWidget* title, QWidget* deleteAd, QWidget* deleteAdResult, DeleteAdView* view,
                      AdMobRewardVideo* adMobReward, MessageDialogPresenter* messageDialogPresenter);

    // Brings the offer into its entry state; called each time the offer is opened.
    void Initialize() override;
    // Handlers for the rewarded video's OnAdRewarded and OnAdClose.
    void OnHandleShowRewarded();
    void OnHandleShowResultClosed();
    // Back to the title; nothing subscribes it (the video reports no failure to show).
    void OnHandleShowResultFailed();

    bool HasDeleteAd = true;
    State state = State::None;

protected:
    void awake() override;

private:
    void SetEvents();
    void OnYesButtonClicked();
    void OnNoButtonClicked();
    void Next();
    void Back();
    void Unsubscribe();

    QPointer<QWidget> title;
    QPointer<QWidget> deleteAd;
    QPointer<QWidget> deleteAdResult;
    QPointer<DeleteAdView> _view;
    QPointer<AdMobRewardVideo> _adMobReward;
    QPointer<MessageDialogPresenter> _messageDialogPresenter;
};
