#pragma once
// Tells the player when a save did not reach persistent storage (a full disk, a data folder
// that cannot be written): it shows its dialog after each failed save of the settings
// store, and at its start when a save failed before it was there. The dialog's own button
// closes it.
#include <QPointer>
#include <QWidget>

#include "engine/Component.h"

class SaveFailureNotice : public engine::Component {
    Q_OBJECT
public:
    explicit SaveFailureNotice(QWidget* dialog) : dialog_(dialog) {}

protected:
    void awake() override;
    void onDestroy() override;

private:
    void show();

    QPointer<QWidget> dialog_;
};
