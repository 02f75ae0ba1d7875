/*
 * Places a title and up to two side controls by hand, with no layout object. Each resize or layout
 * request runs the same placement: the sides take their widths first, and the title's box is
 * worked out from what they used.
 */
#include "HeadingBar.h"

#include <QEvent>
#include <QFont>
#include <QWidget>
#include <algorithm>

#include "FitLabel.h"

namespace ui {

namespace {
constexpr int kHeadingGap = 8;
}

HeadingBar::HeadingBar(FitLabel* title, QWidget* left, QWidget* right, QWidget* parent)
    : QWidget(parent), title_(title), left_(left), right_(right)
{
    // Either side may be null, but the title may not: the size hint and the placement use it
    // unchecked.
    for (QWidget* w : {static_cast<QWidget*>(title), left, right})
        if (w) w->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize HeadingBar::sizeHint() const
{
    int h = std::max(52, title_->minimumHeight());
    for (QWidget* w : {left_.data(), right_.data()})
        if (w) h = std::max(h, w->sizeHint().height());
    return QSize(300, h);
}

QSize HeadingBar::minimumSizeHint() const { return QSize(120, sizeHint().height()); }

bool HeadingBar::event(QEvent* event)
{
    // A side control's caption changed (the sound switch): its width may have too.
    if (event->type() == QEvent::LayoutRequest) place();
    return QWidget::event(event);
}

void HeadingBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void HeadingBar::place()
{
    const int w = width(), h = height();
    auto put = [&](QWidget* side, bool atLeft) {
        if (!side) return 0;
        const QSize hint = side->sizeHint();
        // Capped at a third of the bar each, the sides cannot squeeze the title out.
        const int sw = std::min(hint.width(), w / 3);
        const int sh = std::min(hint.height(), h);
        side->setGeometry(atLeft ? 0 : w - sw, (h - sh) / 2, sw, sh);
        return sw;
    };
    const int l = put(left_, true), r = put(right_, false);
    QFont full = title_->font();
    // Measured at the largest size, not the fitted one: a title already shrunk would seem to fit
    // and never grow back.
    full.setPixelSize(title_->maxPixelSize());
    const int natural = QFontMetrics(full).horizontalAdvance(title_->text()) + 12;
    // With a width of 300 and sides of 60 and 40, the centred box is 300 - 2 * 68 = 164 wide. A
    // title needing 180 gets the off-centre box from 68, 184 wide, and keeps its full size.
    const int side = std::max(l, r) + kHeadingGap;
    QRect box(side, 0, w - 2 * side, h);
    if (natural > box.width()) box = QRect(l ? l + kHeadingGap : 0, 0, w - (l ? l + kHeadingGap : 0) - (r ? r + kHeadingGap : 0), h);
    title_->setGeometry(box);
}

} // namespace ui
