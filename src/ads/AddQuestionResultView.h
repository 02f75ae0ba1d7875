#pragma once
#include <QLabel>
#include <QPushButton>

#include "engine/View.h"

// The question-unlock result's controls.
class AddQuestionResultView : public engine::View {
    Q_OBJECT
public:
    QPushButton* OKButton() const { return okButton; }
    QLabel* QuestionNum() const { return questionNum; }

    QList<QPair<QString, QObject*>> controls() const override { return {{"OKButton", okButton}, {"QuestionNum", questionNum}}; }

    // Set with the layout.
    QPushButton* okButton = nullptr;
    QLabel* questionNum = nullptr;
};
