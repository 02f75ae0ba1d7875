/*
 * Supplies the question-specific parts of the reward offer: its buttons, its entry state and the
 * saving. The base class runs the video, reads and writes HasGetQuestion through rewardSaved(),
 * and calls saveReward() when the reward arrives.
 */
#include "AddQuestionPresenter.h"

#include "AddQuestionView.h"
#include "model/GameDataManager.h"
#include "model/GameSettings.h"
#include "model/SaveDataManager.h"

AddQuestionPresenter::AddQuestionPresenter(QWidget* title, QWidget* addQuestion, QWidget* addQuestionResult,
                                           AddQuestionView* view, AdMobRewardVideo* adMobReward,
                                           MessageDialogPresenter* messageDialogPresenter)
    : RewardOfferPresenter(title, addQuestion, addQuestionResult, adMobReward, messageDialogPresenter), _view(view)
{
    // Makes the base clear HasGetQuestion on each Yes and on leaving, so that every new video can
    // save a reward again.
    forgetsRewardOnPlayAndLeave = true;
}

void AddQuestionPresenter::awake() { SetEvents(); }

void AddQuestionPresenter::SetEvents()
{
    engine::onClick(_view->YesButton(), this, &AddQuestionPresenter::OnYesButtonClicked);
    engine::onClick(_view->NoButton(), this, &AddQuestionPresenter::OnNoButtonClicked);
    // OK stands in for No at the limit and leads back to the title as well.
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

    // Must be false on entry: a video closed without a reward then leads back to the title, not to
    // the result.
    HasGetQuestion = false;
    data->LoadQuestionNum();
    _view->QuestionNum()->setText(QString::number(data->QuestionNum));
    state = State::None;
}

bool AddQuestionPresenter::saveReward() { return SaveDataManager::Instance().SaveAddQuestion(GameConstants::AdditionalQuestionCount); }
