/*
 * Gives the offer presenter typed access to its buttons and labels, each requested by name.
 */
#pragma once
#include <QAbstractButton>
#include <QLabel>

#include "engine/View.h"

// The question-unlock offer's controls.
class AddQuestionView : public engine::View {
    Q_OBJECT
public:
    Q_INVOKABLE QAbstractButton* YesButton() const { return get<QAbstractButton>(u"YesButton"); }
    Q_INVOKABLE QAbstractButton* NoButton() const { return get<QAbstractButton>(u"NoButton"); }
    // Takes the place of Yes and No once the question limit is reached, and leads back to the
    // title as No does.
    Q_INVOKABLE QAbstractButton* OKButton() const { return get<QAbstractButton>(u"OKButton"); }
    Q_INVOKABLE QLabel* CaptionText() const { return get<QLabel>(u"CaptionText"); }
    Q_INVOKABLE QLabel* QuestionNum() const { return get<QLabel>(u"QuestionNum"); }
    Q_INVOKABLE QLabel* QuestionNumMaxText() const { return get<QLabel>(u"QuestionNumMaxText"); }
};
