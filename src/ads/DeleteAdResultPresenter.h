/*
 * Adds the expiry date to the shared result panel behaviour.
 */
#pragma once
// The ad-free result: when the new period ends.
#include <QPointer>
#include <QWidget>

#include "RewardResultPresenter.h"

class DeleteAdResultView;

class DeleteAdResultPresenter : public RewardResultPresenter {
    Q_OBJECT
public:
    DeleteAdResultPresenter(QWidget* title, QWidget* deleteAdResult, DeleteAdResultView* view);

    void Initialize() override;

protected:
    QAbstractButton* OKButton() const override;

private:
    // Does not own the view, and turns null when the view is destroyed.
    QPointer<DeleteAdResultView> _view;
};
