#pragma once
#include <QAbstractButton>
#include <QLabel>

#include "engine/View.h"

// The one-button message dialog's control; its message is a label of the layout.
class MessageDialogView : public engine::View {
    Q_OBJECT
public:
    Q_INVOKABLE QAbstractButton* OKButton() const { return get<QAbstractButton>(u"OKButton"); }
};
