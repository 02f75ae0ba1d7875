#pragma once
#include <QLabel>
#include <QList>
#include <QPointer>

#include "ShowThemePresenter.h"
#include "engine/Component.h"

// "n / N" on the ready and learn sub-panels: which player of how many; and the ready card,
// which holds the keyboard focus as the device is handed on, named after whose turn it is.
class RevealProgress : public engine::Component {
    Q_OBJECT
public:
    RevealProgress(ShowThemeView* view, QList<QLabel*> labels, QWidget* card) : view(view), card(card)
    {
        for (QLabel* l : labels) this->labels << l;
    }

protected:
    void awake() override;

private:
    QPointer<ShowThemeView> view;
    QList<QPointer<QLabel>> labels;
    QPointer<QWidget> card;
};
