#pragma once
// The ad-free result: when the new period ends.
#include <QWidget>

#include "engine/Component.h"

class DeleteAdResultView;

class DeleteAdResultPresenter : public engine::Component {
    Q_OBJECT
public:
    void Initialize();

    // Set with the layout.
    QWidget* title = nullptr;
    QWidget* deleteAdResult = nullptr;
    DeleteAdResultView* _view = nullptr;

protected:
    void awake() override;

private:
    void SetEvents();
    void OnOKButtonClicked();
    void Back();
};
