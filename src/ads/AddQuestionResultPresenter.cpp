/*
 * Shows the stored number of questions when the screen opens, and goes back to the title on OK.
 */
#include "AddQuestionResultPresenter.h"

#include "AddQuestionResultView.h"
#include "model/GameDataManager.h"
#include "OfferSwitch.h"
#include "engine/Presenter.h"

AddQuestionResultPresenter::AddQuestionResultPresenter(QWidget* title, QWidget* addQuestionResult, AddQuestionResultView* view)
    : title(title), addQuestionResult(addQuestionResult), _view(view)
{
}

void AddQuestionResultPresenter::awake() { SetEvents(); }

void AddQuestionResultPresenter::SetEvents() { engine::onClick(_view->OKButton(), this, &AddQuestionResultPresenter::OnOKButtonClicked); }

void AddQuestionResultPresenter::Initialize()
{
    auto* data = GameDataManager::Instance();
    // Reloaded first, because the offer has just saved a new count and the number held in memory
    // may be older.
    data->LoadQuestionNum();
    _view->QuestionNum()->setText(QString::number(data->QuestionNum));
}

void AddQuestionResultPresenter::OnOKButtonClicked() { Back(); }

void AddQuestionResultPresenter::Back()
{
    // The title is opened before this presenter's own object is hidden.
    ads::leaveFor(this, addQuestionResult, title);
}
