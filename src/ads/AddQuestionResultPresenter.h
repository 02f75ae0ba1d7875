/*
 * Adds the question count to the shared result panel behaviour.
 */
#pragma once
// The question-unlock result: the new number of questions.
#include <QPointer>
#include <QWidget>

#include "RewardResultPresenter.h"

class AddQuestionResultView;

class AddQuestionResultPresenter : public RewardResultPresenter {
    Q_OBJECT
public:
    AddQuestionResultPresenter(QWidget* title, QWidget* addQuestionResult, AddQuestionResultView* view);

    void Initialize() override;

protected:
    QAbstractButton* OKButton() const override;

private:
    // Does not own the view, and turns null when the view is destroyed.
    QPointer<AddQuestionResultView> _view;
};
