/*
 * Gives the result presenter typed access to its button and date label, each requested by name.
 */
#pragma once
#include <QAbstractButton>
#include <QLabel>

#include "engine/View.h"

// The ad-free result's controls.
class DeleteAdResultView : public engine::View {
    Q_OBJECT
public:
    Q_INVOKABLE QAbstractButton* OKButton() const { return get<QAbstractButton>(u"OKButton"); }
    Q_INVOKABLE QLabel* ExpirationDateText() const { return get<QLabel>(u"ExpirationDateText"); }
};
