#pragma once
// The question-unlock offer: a rewarded video for one more question.
#include <QPointer>
#include <QWidget>

#include "RewardOfferPresenter.h"

class AddQuestionView;

class AddQuestionPresenter : public RewardOfferPresenter {
    Q_OBJECT
public:
    AddQuestionPresenter(QWidget* title, QWidget* addQuestion, QWidget* addQuestionResult, AddQuestionView* view,
                         AdMobRewardVideo* adMobReward, MessageDialogPresenter* messageDialogPresenter);

    // Brings the offer into its entry state; called each time the offer is opened.
    void Initialize() override;
    // Handler for the rewarded video's OnAdClose.
    void OnHandleShowResultClose() { videoClosed(); }

    bool HasGetQuestion = true;

protected:
    void awake() override;
    bool& rewardSaved() override { return HasGetQuestion; }
    bool saveReward() override;

private:
    void SetEvents();
    void OnYesButtonClicked() { playVideo(); }
    void OnNoButtonClicked() { Back(); }

    QPointer<AddQuestionView> _view;
};
