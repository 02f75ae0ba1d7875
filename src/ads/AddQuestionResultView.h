#pragma once
#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#include "engine/View.h"

// The question-unlock result's controls.
class AddQuestionResultView : public engine::View {
    Q_OBJECT
public:
    AddQuestionResultView(QAbstractButton* okButton, QLabel* questionNum) : okButton(okButton), questionNum(questionNum) {}

    QAbstractButton* OKButton() const { return okButton; }
    QLabel* QuestionNum() const { return questionNum; }

    QList<QPair<QString, QObject*>> controls() const override
    {
        return {{"OKButton", okButton.data()}, {"QuestionNum", questionNum.data()}};
    }

private:
    QPointer<QAbstractButton> okButton;
    QPointer<QLabel> questionNum;
};
