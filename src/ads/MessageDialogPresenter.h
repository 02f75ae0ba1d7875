#pragma once
// A one-button message dialog, e.g. "no video ready". It sits on the dialog's own object,
// which is hidden while the dialog is not shown; it blocks nothing behind it.
#include "engine/Component.h"

class MessageDialogView;

class MessageDialogPresenter : public engine::Component {
    Q_OBJECT
public:
    // Shows the dialog and returns at once.
    void Show();

    // Set with the layout.
    MessageDialogView* _view = nullptr;

protected:
    void awake() override;

private:
    void Hide();
};
