#pragma once
#include <QAbstractButton>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "Image.h"

namespace ui {

// A full-size layer that covers a panel while a dialog is open: it swallows clicks meant for
// what lies below, keeps Tab focus inside itself, and presses its cancel button on Escape.
class ModalLayer : public Image {
    Q_OBJECT
public:
    explicit ModalLayer(QWidget* parent = nullptr);
    void setCancelButton(QAbstractButton* button) { cancel_ = button; }
    void setDefaultButton(QAbstractButton* button) { default_ = button; }
    QAbstractButton* defaultButton() const { return default_; }

    // Takes a picture of what lies below the layer (with the layer's own card hidden, at
    // scale 0) and from then on, while it stays open, draws that picture instead of letting
    // every widget below paint again under each step of the fade. What is below cannot be
    // reached while the layer is open, so it does not change.
    void freezeBelow();
    bool isFrozen() const { return !below_.isNull(); }

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void thaw();

    QPointer<QAbstractButton> cancel_;
    QPointer<QAbstractButton> default_;
    QPixmap below_;
    QList<QPointer<QWidget>> covered_; // ancestors marked opaque while the picture stands in for them
    bool freezing_ = false;
};

} // namespace ui
