/*
 * Gives the offer presenter typed access to its buttons and labels, each requested by name.
 */
#pragma once
#include <QAbstractButton>
#include <QLabel>

#include "engine/View.h"

// The ad-free offer's controls.
class DeleteAdView : public engine::View {
    Q_OBJECT
public:
    Q_INVOKABLE QAbstractButton* YesButton() const { return get<QAbstractButton>(u"YesButton"); }
    Q_INVOKABLE QAbstractButton* NoButton() const { return get<QAbstractButton>(u"NoButton"); }
    // This label and its caption are shown only while an ad-free period is running.
    Q_INVOKABLE QLabel* ExpirationDateText() const { return get<QLabel>(u"ExpirationDateText"); }
    Q_INVOKABLE QLabel* ExpirationDateCaptionText() const { return get<QLabel>(u"ExpirationDateCaptionText"); }
};
