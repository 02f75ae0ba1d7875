#pragma once
// A one-button message dialog, e.g. "no video ready". It sits on the dialog's own object,
// which is hidden while the dialog is not shown; it blocks nothing behind it.
#include <QPointer>

#include "engine/Component.h"

class MessageDialogView;

class MessageDialogPresenter : public engine::Component {
    Q_OBJECT
public:
    explicit MessageDialogPresenter(MessageDialogView* view);

    // Shows the dialog and returns at once.
    void Show();

protected:
    void awake() override;

private:
    void Hide();

    QPointer<MessageDialogView> _view;
};
