#pragma once
#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#include "engine/View.h"

// The question-unlock offer's controls.
class AddQuestionView : public engine::View {
    Q_OBJECT
public:
    AddQuestionView(QAbstractButton* yesButton, QAbstractButton* noButton, QAbstractButton* okButton, QLabel* captionText,
                    QLabel* questionNum, QLabel* questionNumMaxText)
        : yesButton(yesButton), noButton(noButton), okButton(okButton), _captionText(captionText), questionNum(questionNum),
          questionNumMaxText(questionNumMaxText)
    {
    }

    QAbstractButton* YesButton() const { return yesButton; }
    QAbstractButton* NoButton() const { return noButton; }
    QAbstractButton* OKButton() const { return okButton; }
    QLabel* CaptionText() const { return _captionText; }
    QLabel* QuestionNum() const { return questionNum; }
    QLabel* QuestionNumMaxText() const { return questionNumMaxText; }

    QList<QPair<QString, QObject*>> controls() const override
    {
        return {{"YesButton", yesButton.data()},     {"NoButton", noButton.data()},
                {"OKButton", okButton.data()},       {"CaptionText", _captionText.data()},
                {"QuestionNum", questionNum.data()}, {"QuestionNumMaxText", questionNumMaxText.data()}};
    }

private:
    QPointer<QAbstractButton> yesButton;
    QPointer<QAbstractButton> noButton;
    QPointer<QAbstractButton> okButton;
    QPointer<QLabel> _captionText;
    QPointer<QLabel> questionNum;
    QPointer<QLabel> questionNumMaxText;
};
