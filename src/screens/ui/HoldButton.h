#pragma once
// A button that acts only when it is held: a press (mouse, touch, or Space or Enter) starts
// filling it, and it acts once it is full; a release before that does nothing. A tap, a
// double tap or a key pressed again at any tempo never acts, so a control that must not be
// pressed by accident (seeing one's secret word) can sit where hurried hands are.
//
// It keeps no time of its own: whoever owns the clock calls setProgress as the hold goes on
// and finishHold once it has lasted long enough (see screens/HoldPress.h). An accessibility
// tool's press action, and a programmatic click(), still act at once: they are deliberate.
#include "Button.h"

namespace ui {

class HoldButton : public Button {
    Q_OBJECT
public:
    explicit HoldButton(const QString& caption, QWidget* parent = nullptr);

    bool isHeld() const { return held_; }
    // How full the button is drawn, 0 to 1.
    qreal progress() const { return progress_; }
    void setProgress(qreal progress);
    // The hold has lasted: the button acts (clicked) and takes no more of this press.
    void finishHold();
    // Ends a hold without acting (the button hides, the window loses the focus, ...).
    void cancelHold();

signals:
    void holdStarted();
    // The hold ended before it was full: what the player may need to be told.
    void holdCancelled();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class By { None, Pointer, Key };
    void begin(By by, int key = 0);
    // Ends the current hold: it was either finished or is cancelled.
    void end();

    bool held_ = false;
    bool spent_ = false; // the hold acted; the rest of this press does nothing
    By by_ = By::None;
    int key_ = 0;
    qreal progress_ = 0;
};

} // namespace ui
