#pragma once
#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#include "engine/View.h"

// The ad-free result's controls.
class DeleteAdResultView : public engine::View {
    Q_OBJECT
public:
    DeleteAdResultView(QAbstractButton* okButton, QLabel* expirationDateText)
        : okButton(okButton), expirationDateText(expirationDateText)
    {
    }

    QAbstractButton* OKButton() const { return okButton; }
    QLabel* ExpirationDateText() const { return expirationDateText; }

    QList<QPair<QString, QObject*>> controls() const override
    {
        return {{"OKButton", okButton.data()}, {"ExpirationDateText", expirationDateText.data()}};
    }

private:
    QPointer<QAbstractButton> okButton;
    QPointer<QLabel> expirationDateText;
};
