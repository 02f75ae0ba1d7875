/*
 * Gives the result presenter typed access to its button and number label, each requested by name.
 */
#pragma once
#include <QAbstractButton>
#include <QLabel>

#include "engine/View.h"

// The question-unlock result's controls.
class AddQuestionResultView : public engine::View {
    Q_OBJECT
public:
    Q_INVOKABLE QAbstractButton* OKButton() const { return get<QAbstractButton>(u"OKButton"); }
    Q_INVOKABLE QLabel* QuestionNum() const { return get<QLabel>(u"QuestionNum"); }
};
