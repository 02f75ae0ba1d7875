#pragma once
#include <QLabel>
#include <QPushButton>

#include "engine/View.h"

// The ad-free offer's controls.
class DeleteAdView : public engine::View {
    Q_OBJECT
public:
    QPushButton* YesButton() const { return yesButton; }
    QPushButton* NoButton() const { return noButton; }
    QLabel* ExpirationDateText() const { return expirationDateText; }
    QLabel* ExpirationDateCaptionText() const { return expirationDateCaptionText; }

    QList<QPair<QString, QObject*>> controls() const override
    {
        return {{"YesButton", yesButton},
                {"NoButton", noButton},
                {"ExpirationDateText", expirationDateText},
                {"ExpirationDateCaptionText", expirationDateCaptionText}};
    }

    // Set with the layout.
    QPushButton* yesButton = nullptr;
    QPushButton* noButton = nullptr;
    QLabel* expirationDateText = nullptr;
    QLabel* expirationDateCaptionText = nullptr;
};
