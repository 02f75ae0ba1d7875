#pragma once
// The result panel of a rewarded offer: it shows what the reward brought, and OK goes back
// to the title. Each offer's result fills its own view.
#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include "engine/Presenter.h"

class RewardResultPresenter : public engine::Presenter {
    Q_OBJECT
protected:
    RewardResultPresenter(QWidget* title, QWidget* offerResult) : title(title), offerResult(offerResult) {}
    void awake() override { SetEvents(); }
    virtual QAbstractButton* OKButton() const = 0;

private:
    void SetEvents();
    void OnOKButtonClicked() { Back(); }
    void Back();

    QPointer<QWidget> title;
    QPointer<QWidget> offerResult; // its own panel
};
