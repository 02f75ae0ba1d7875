#pragma once
#include <QLabel>
#include <QPushButton>

#include "engine/View.h"

// The ad-free result's controls.
class DeleteAdResultView : public engine::View {
    Q_OBJECT
public:
    QPushButton* OKButton() const { return okButton; }
    QLabel* ExpirationDateText() const { return expirationDateText; }

    QList<QPair<QString, QObject*>> controls() const override
    {
        return {{"OKButton", okButton}, {"ExpirationDateText", expirationDateText}};
    }

    // Set with the layout.
    QPushButton* okButton = nullptr;
    QLabel* expirationDateText = nullptr;
};
