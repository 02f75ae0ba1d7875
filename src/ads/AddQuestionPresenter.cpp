#include "AddQuestionPresenter.h"

#include "AdMobRewardVideo.h"
#include "AddQuestionView.h"
#include "MessageDialogPresenter.h"
#include "model/GameDataManager.h"
#include "model/GameSettings.h"
#include "model/SaveDataManager.h"
#include "OfferSwitch.h"
#include "engine/Presenter.h"

AddQuestionPresenter::AddQuestionPresenter(QWidget* title, QWidget* addQuestion, QWidget* addQuestionResult,
                                           AddQuestionView* view, AdMobRewardVideo* adMobReward,
                                           MessageDialogPresenter* messageDialogPresenter)
    : title(title), addQuestion(addQuestion), addQuestionResult(addQuestionResult), _view(view), _adMobReward(adMobReward),
      _messageDialogPresenter(messageDialogPresenter)
{
}

void AddQuestionPresenter::awake() { SetEvents(); }

void AddQuestionPresenter::SetEvents()
{
    engine::onClick(_view->YesButton(), this, &AddQuestionPresenter::OnYesButtonClicked);
    engine::onClick(_view->NoButton(), this, &AddQuestionPresenter::OnNoButtonClicked);
    engine::onClick(_view->OKButton(), this, &AddQuestionPresenter::OnNoButtonClicked);
}

void AddQuestionPresenter::Initialize()
{
    auto* data = GameDataManager::Instance();
    // The limit is tested on the count held before the reload below; only this offer's
    // result panel changes the count, and it reloads it, so both agree.
    const bool atMax = data->IsMaxQuestion();
    _view->YesButton()->setEnabled(!atMax);
    _view->NoButton()->setEnabled(!atMax);
    engine::setActive(_view->YesButton(), !atMax);
    engine::setActive(_view->NoButton(), !atMax);
    engine::setActive(_view->OKButton(), atMax);
    engine::setActive(_view->QuestionNumMaxText(), atMax);

    HasGetQuestion = false;
    data->LoadQuestionNum();
    _view->QuestionNum()->setText(QString::number(data->QuestionNum));
    state = State::None;
}

void AddQuestionPresenter::OnYesButtonClicked()
{
    // While the panel is open each handler is subscribed at most once: a second Yes after
    // a refused attempt adds nothing.
    _adMobReward->OnAdRewarded.AddOnce(this, &AddQuestionPresenter::OnHandleShowRewarded);
    _adMobReward->OnAdClose.AddOnce(this, &AddQuestionPresenter::OnHandleShowResultClose);

    HasGetQuestion = false;
    if (!_adMobReward->Show()) {
        _messageDialogPresenter->Show();
        return;
    }
    state = State::ShowRewardAd;
}

void AddQuestionPresenter::OnHandleShowRewarded()
{
    if (!HasGetQuestion) {
        // A question that could not be saved is not announced as added: back to the
        // title, where the save-failure notice tells the player.
        if (!SaveDataManager::Instance().SaveAddQuestion(GameConstants::AdditionalQuestionCount)) {
            state = State::None;
            Back();
            return;
        }
        HasGetQuestion = true;
    }
    state = State::None;
    Next();
}

void AddQuestionPresenter::OnHandleShowResultClose()
{
    if (HasGetQuestion)
        Next();
    else
        Back();
}

void AddQuestionPresenter::OnNoButtonClicked() { Back(); }

void AddQuestionPresenter::Next()
{
    ads::leaveFor(this, addQuestion, addQuestionResult);
    HasGetQuestion = false;
    Unsubscribe();
}

void AddQuestionPresenter::Back()
{
    ads::leaveFor(this, addQuestion, title);
    HasGetQuestion = false;
    Unsubscribe();
}

void AddQuestionPresenter::Unsubscribe()
{
    _adMobReward->OnAdRewarded.Remove(this, &AddQuestionPresenter::OnHandleShowRewarded);
    _adMobReward->OnAdClose.Remove(this, &AddQuestionPresenter::OnHandleShowResultClose);
}
