#include "ModalLayer.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "KeyboardTrap.h"
#include "BandedPainting.h"

namespace ui {

ModalLayer::ModalLayer(QWidget* parent) : Image(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoMousePropagation);
    new KeyboardTrap(this); // and it gives the focus back when the layer hides
}

bool ModalLayer::focusNextPrevChild(bool next)
{
    // Tab cycles through this layer's own controls only.
    QList<QWidget*> chain;
    for (QWidget* w : findChildren<QWidget*>())
        if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) chain.append(w);
    if (chain.isEmpty()) return false;
    const int at = chain.indexOf(QApplication::focusWidget());
    const int n = int(chain.size());
    const int to = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : -1) + n) % n;
    chain[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void ModalLayer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && cancel_ && cancel_->isEnabled()) {
        cancel_->click();
        return;
    }
    Image::keyPressEvent(event);
}

void ModalLayer::hideEvent(QHideEvent* event)
{
    Image::hideEvent(event);
    thaw();
    QAccessibleEvent ended(this, QAccessible::DialogEnd);
    QAccessible::updateAccessibility(&ended);
}

void ModalLayer::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ModalLayer::freezeBelow()
{
    QWidget* top = window();
    if (!isVisible() || !top) return;
    freezing_ = true; // this layer draws nothing into its own picture
    below_ = top->grab(QRect(mapTo(top, QPoint(0, 0)), size()));
    freezing_ = false;
    if (below_.isNull()) return;
    // Opaque: Qt then paints nothing below it. It leaves out what an opaque widget covers
    // only among that widget's siblings, though: the panels holding this layer, which it
    // covers whole, are marked opaque too, or the backdrop behind them would still be
    // painted under every step of the fade.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    for (QWidget* w = parentWidget(); w && w != top; w = w->parentWidget()) {
        if (!QRect(mapTo(w, QPoint(0, 0)), size()).contains(w->rect())) break;
        if (w->testAttribute(Qt::WA_OpaquePaintEvent)) continue;
        w->setAttribute(Qt::WA_OpaquePaintEvent, true);
        covered_.append(w);
    }
}

void ModalLayer::thaw()
{
    if (below_.isNull()) return;
    below_ = QPixmap();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    for (QWidget* w : std::as_const(covered_))
        if (w) w->setAttribute(Qt::WA_OpaquePaintEvent, false);
    covered_.clear();
}

void ModalLayer::resizeEvent(QResizeEvent* event)
{
    thaw(); // the picture no longer fits: below paints itself again
    Image::resizeEvent(event);
}

void ModalLayer::paintEvent(QPaintEvent* event)
{
    if (freezing_) return;
    if (below_.isNull()) {
        Image::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    drawPictureIn(p, event->region(), below_);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (color().alpha() > 0) fillInBands(p, event->region(), color());
}

void ModalLayer::showEvent(QShowEvent* event)
{
    Image::showEvent(event);
    raise();
    // Announced as a dialog, by its question, before its button takes the focus.
    QAccessibleEvent started(this, QAccessible::DialogStart);
    QAccessible::updateAccessibility(&started);
    if (default_)
        default_->setFocus(Qt::OtherFocusReason);
    else
        focusNextPrevChild(true);
}

} // namespace ui
