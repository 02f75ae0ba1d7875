#pragma once
#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#include "engine/View.h"

// The one-button message dialog's control; its message is a label of the layout.
class MessageDialogView : public engine::View {
    Q_OBJECT
public:
    explicit MessageDialogView(QAbstractButton* okButton) : _okButton(okButton) {}

    QAbstractButton* OKButton() const { return _okButton; }

    QList<QPair<QString, QObject*>> controls() const override { return {{"OKButton", _okButton.data()}}; }

private:
    QPointer<QAbstractButton> _okButton;
};
