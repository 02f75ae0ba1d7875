/*
 * Splits the work by time: awake connects the button, while Initialize refreshes the end date when
 * the screen is entered.
 */
#pragma once
// The ad-free result: when the new period ends.
#include <QPointer>
#include <QWidget>

#include "engine/Presenter.h"

class DeleteAdResultView;

class DeleteAdResultPresenter : public engine::Presenter {
    Q_OBJECT
public:
    DeleteAdResultPresenter(QWidget* title, QWidget* deleteAdResult, DeleteAdResultView* view);

    void Initialize() override;

protected:
    void awake() override;

private:
    void SetEvents();
    void OnOKButtonClicked();
    void Back();

    // QPointer does not own the widget and becomes null if it is destroyed elsewhere.
    QPointer<QWidget> title;
    QPointer<QWidget> deleteAdResult;
    QPointer<DeleteAdResultView> _view;
};
