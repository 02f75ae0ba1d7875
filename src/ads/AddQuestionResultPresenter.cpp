/*
 * Shows the question count on the result panel and names the button that the base class works
 * with.
 */
#include "AddQuestionResultPresenter.h"

#include "AddQuestionResultView.h"
#include "model/GameDataManager.h"

AddQuestionResultPresenter::AddQuestionResultPresenter(QWidget* title, QWidget* addQuestionResult, AddQuestionResultView* view)
    : RewardResultPresenter(title, addQuestionResult), _view(view)
{
}

void AddQuestionResultPresenter::Initialize()
{
    auto* data = GameDataManager::Instance();
    // Reloaded first, so the label does not show a count held from before the reward.
    data->LoadQuestionNum();
    _view->QuestionNum()->setText(QString::number(data->QuestionNum));
}

QAbstractButton* AddQuestionResultPresenter::OKButton() const { return _view->OKButton(); }
