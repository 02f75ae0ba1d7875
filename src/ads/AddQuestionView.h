#pragma once
#include <QLabel>
#include <QPushButton>

#include "engine/View.h"

// The question-unlock offer's controls.
class AddQuestionView : public engine::View {
    Q_OBJECT
public:
    QPushButton* YesButton() const { return yesButton; }
    QPushButton* NoButton() const { return noButton; }
    QPushButton* OKButton() const { return okButton; }
    QLabel* CaptionText() const { return _captionText; }
    QLabel* QuestionNum() const { return questionNum; }
    QLabel* QuestionNumMaxText() const { return questionNumMaxText; }

    QList<QPair<QString, QObject*>> controls() const override
    {
        return {{"YesButton", yesButton},   {"NoButton", noButton},       {"OKButton", okButton},
                {"CaptionText", _captionText}, {"QuestionNum", questionNum}, {"QuestionNumMaxText", questionNumMaxText}};
    }

    // Set with the layout.
    QPushButton* yesButton = nullptr;
    QPushButton* noButton = nullptr;
    QPushButton* okButton = nullptr;
    QLabel* _captionText = nullptr;
    QLabel* questionNum = nullptr;
    QLabel* questionNumMaxText = nullptr;
};
