#pragma once
#include <QPushButton>

#include "engine/View.h"

// The one-button message dialog's control; its message is a label of the layout.
class MessageDialogView : public engine::View {
    Q_OBJECT
public:
    QPushButton* OKButton() const { return _okButton; }

    QList<QPair<QString, QObject*>> controls() const override { return {{"OKButton", _okButton}}; }

    // Set with the layout.
    QPushButton* _okButton = nullptr;
};
