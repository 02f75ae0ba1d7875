#pragma once
#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#include "engine/View.h"

// The ad-free offer's controls.
class DeleteAdView : public engine::View {
    Q_OBJECT
public:
    DeleteAdView(QAbstractButton* yesButton, QAbstractButton* noButton, QLabel* expirationDateText,
                 QLabel* expirationDateCaptionText)
        : yesButton(yesButton), noButton(noButton), expirationDateText(expirationDateText),
          expirationDateCaptionText(expirationDateCaptionText)
    {
    }

    QAbstractButton* YesButton() const { return yesButton; }
    QAbstractButton* NoButton() const { return noButton; }
    QLabel* ExpirationDateText() const { return expirationDateText; }
    QLabel* ExpirationDateCaptionText() const { return expirationDateCaptionText; }

    QList<QPair<QString, QObject*>> controls() const override
    {
        return {{"YesButton", yesButton.data()},
                {"NoButton", noButton.data()},
                {"ExpirationDateText", expirationDateText.data()},
                {"ExpirationDateCaptionText", expirationDateCaptionText.data()}};
    }

private:
    QPointer<QAbstractButton> yesButton;
    QPointer<QAbstractButton> noButton;
    QPointer<QLabel> expirationDateText;
    QPointer<QLabel> expirationDateCaptionText;
};
