#pragma once
// The question-unlock result: the new number of questions.
#include <QWidget>

#include "engine/Component.h"

class AddQuestionResultView;

class AddQuestionResultPresenter : public engine::Component {
    Q_OBJECT
public:
    void Initialize();

    // Set with the layout.
    QWidget* title = nullptr;
    QWidget* addQuestionResult = nullptr;
    AddQuestionResultView* _view = nullptr;

protected:
    void awake() override;

private:
    void SetEvents();
    void OnOKButtonClicked();
    void Back();
};
