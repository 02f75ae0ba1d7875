/*
 * Turns clicks on the two buttons into the dialog's yes and no events. A button or caption that is
 * null is passed over.
 */
#include "Dialog.h"

Dialog::Dialog(QLabel* caption, QAbstractButton* yesButton, QAbstractButton* noButton)
    : caption(caption), yesButton(yesButton), noButton(noButton)
{
    if (yesButton) connect(yesButton, &QAbstractButton::clicked, this, [this] { OnYesButton(); });
    if (noButton) connect(noButton, &QAbstractButton::clicked, this, [this] { OnNoButton(); });
}

void Dialog::SetCaption(const QString& text)
{
    if (caption) caption->setText(text);
}

void Dialog::OnYesButton() { YesButtonClickEvent.Invoke(); }
void Dialog::OnNoButton() { NoButtonClickEvent.Invoke(); }
