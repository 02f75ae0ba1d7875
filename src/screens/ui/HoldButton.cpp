#include "HoldButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace ui {

namespace {
bool isActivationKey(int key) { return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter; }
} // namespace

HoldButton::HoldButton(const QString& caption, QWidget* parent) : Button(caption, parent) {}

void HoldButton::setProgress(qreal progress)
{
    progress = std::clamp(progress, 0.0, 1.0);
    if (qFuzzyCompare(progress + 1, progress_ + 1)) return;
    progress_ = progress;
    update();
}

void HoldButton::begin(By by, int key)
{
    if (held_ || !isEnabled()) return;
    held_ = true;
    spent_ = false;
    by_ = by;
    key_ = key;
    setProgress(0);
    setDown(true);
    emit holdStarted();
}

void HoldButton::end()
{
    held_ = false;
    by_ = By::None;
    key_ = 0;
    setDown(false);
    setProgress(0);
}

void HoldButton::finishHold()
{
    if (!held_ || spent_) return;
    spent_ = true;
    end();
    click();
}

void HoldButton::cancelHold()
{
    if (!held_) return;
    end();
    emit holdCancelled();
}

void HoldButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !hitButton(event->position().toPoint())) {
        event->ignore();
        return;
    }
    event->accept();
    begin(By::Pointer);
}

// A second press of a double click is a press like the first: it starts a hold of its own
// (the release of the first ended the one before).
void HoldButton::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void HoldButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Never a click on release: acting takes the whole hold.
    event->accept();
    if (event->button() == Qt::LeftButton && by_ == By::Pointer) cancelHold();
}

void HoldButton::mouseMoveEvent(QMouseEvent* event)
{
    // A finger that slides off lets go, as it does of any button.
    event->accept();
    if (by_ == By::Pointer && !hitButton(event->position().toPoint())) cancelHold();
}

void HoldButton::keyPressEvent(QKeyEvent* event)
{
    if (!isActivationKey(event->key())) {
        Button::keyPressEvent(event);
        return;
    }
    event->accept();
    // A held key repeats: the repeats are the same press going on, not new ones.
    if (event->isAutoRepeat()) return;
    begin(By::Key, event->key());
}

void HoldButton::keyReleaseEvent(QKeyEvent* event)
{
    if (!isActivationKey(event->key())) {
        Button::keyReleaseEvent(event);
        return;
    }
    event->accept();
    // Some platforms send a release before each repeat, marked as a repeat as well.
    if (event->isAutoRepeat()) return;
    if (by_ == By::Key && event->key() == key_) cancelHold();
}

void HoldButton::focusOutEvent(QFocusEvent* event)
{
    if (by_ == By::Key) cancelHold();
    Button::focusOutEvent(event);
}

void HoldButton::hideEvent(QHideEvent* event)
{
    // Shown again later, it starts empty, whatever press was going on when it went.
    if (held_) end();
    Button::hideEvent(event);
}

void HoldButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled()) cancelHold();
    Button::changeEvent(event);
}

void HoldButton::paintEvent(QPaintEvent* event)
{
    Button::paintEvent(event);
    if (progress_ <= 0) return;
    // The fill grows from the left over the caption, and a bar along the bottom edge makes
    // the share read at a glance.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(box, 16, 16);
    p.setClipPath(shape);
    QRectF filled = box;
    filled.setWidth(box.width() * progress_);
    p.fillRect(filled, QColor(255, 255, 255, 90));
    QRectF bar = filled;
    bar.setTop(box.bottom() - 7);
    p.fillRect(bar, QColor(0xff, 0xd8, 0x6b));
}

} // namespace ui
