#pragma once
// The question-unlock offer: a rewarded video for one more question.
#include <QWidget>

#include "engine/Component.h"

class AddQuestionView;
class AdMobRewardVideo;
class MessageDialogPresenter;

class AddQuestionPresenter : public engine::Component {
    Q_OBJECT
public:
    enum class State : qint32 { None = 0, ShowRewardAd = 1 };

    // Brings the offer into its entry state; called each time the offer is opened.
    void Initialize();
    // Handlers for the rewarded video's OnAdRewarded and OnAdClose.
    void OnHandleShowRewarded();
    void OnHandleShowResultClose();

    // Set with the layout.
    QWidget* title = nullptr;
    QWidget* addQuestion = nullptr;
    QWidget* addQuestionResult = nullptr;
    AddQuestionView* _view = nullptr;
    AdMobRewardVideo* _adMobReward = nullptr;
    MessageDialogPresenter* _messageDialogPresenter = nullptr;

    State state = State::None;
    bool HasGetQuestion = true;

protected:
    void awake() override;

private:
    void SetEvents();
    void OnYesButtonClicked();
    void OnNoButtonClicked();
    void Next();
    void Back();
    void unsubscribe();
};
