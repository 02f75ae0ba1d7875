/*
 * Splits the work by time: awake connects the button, while Initialize refreshes the number when
 * the screen is entered.
 */
#pragma once
// The question-unlock result: the new number of questions.
#include <QPointer>
#include <QWidget>

#include "engine/Presenter.h"

class AddQuestionResultView;

class AddQuestionResultPresenter : public engine::Presenter {
    Q_OBJECT
public:
    AddQuestionResultPresenter(QWidget* title, QWidget* addQuestionResult, AddQuestionResultView* view);

    void Initialize() override;

protected:
    void awake() override;

private:
    void SetEvents();
    void OnOKButtonClicked();
    void Back();

    // QPointer does not own the widget and becomes null if it is destroyed elsewhere.
    QPointer<QWidget> title;
    QPointer<QWidget> addQuestionResult;
    QPointer<AddQuestionResultView> _view;
};
