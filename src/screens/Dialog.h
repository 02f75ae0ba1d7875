#pragma once
// A yes/no confirmation dialog. It reports the player's choice through two ordered handler
// lists and never shows or hides itself: its owner activates the dialog panel and hides it
// again in its own handlers.
#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <functional>

#include "engine/Event.h"
#include "engine/Component.h"

class Dialog : public engine::Component {
    Q_OBJECT
public:
    using EventHandler = std::function<void()>;

    // `caption` shows the question; the buttons are bound to OnYesButton / OnNoButton.
    Dialog(QLabel* caption, QAbstractButton* yesButton, QAbstractButton* noButton);

    // Handlers run in the order they were subscribed (Add), and can be removed (Remove).
    engine::Event<> YesButtonClickEvent;
    engine::Event<> NoButtonClickEvent;

    void SetCaption(const QString& caption);
    void OnYesButton();
    void OnNoButton();

    QLabel* Caption() const { return caption; }
    QAbstractButton* YesButton() const { return yesButton; }
    QAbstractButton* NoButton() const { return noButton; }

private:
    QPointer<QLabel> caption;
    QPointer<QAbstractButton> yesButton;
    QPointer<QAbstractButton> noButton;
};
