#pragma once
// The question-unlock offer: a rewarded video for one more question.
#include <QPointer>
#include <QWidget>

#include "engine/Presenter.h"

class AddQuestionView;
class AdMobRewardVideo;
class MessageDialogPresenter;

class AddQuestionPresenter : public engine::Presenter {
    Q_OBJECT
public:
    enum class State : qint32 { None = 0, ShowRewardAd = 1 };

    AddQuestionPresenter(QWidget* title, QWidget* addQuestion, QWidget* addQuestionResult, AddQuestionView* view,
                         AdMobRewardVideo* adMobReward, MessageDialogPresenter* messageDialogPresenter);

    // Brings the offer into its entry state; called each time the offer is opened.
    void Initialize() override;
    // Handlers for the rewarded video's OnAdRewarded and OnAdClose.
    void OnHandleShowRewarded();
    void OnHandleShowResultClose();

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
    void Unsubscribe();

    QPointer<QWidget> title;
    QPointer<QWidget> addQuestion;
    QPointer<QWidget> addQuestionResult;
    QPointer<AddQuestionView> _view;
    QPointer<AdMobRewardVideo> _adMobReward;
    QPointer<MessageDialogPresenter> _messageDialogPresenter;
};
