#include "FadeBox.h"

#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace ui {

FadeBox::FadeBox(QWidget* parent) : QWidget(parent), content_(new QWidget(this))
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(content_);
    // Hidden while it fades, it keeps its place, so nothing around it moves when it shows.
    QSizePolicy policy = content_->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    content_->setSizePolicy(policy);
}

void FadeBox::setOpacity(double opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == opacity_) return;
    opacity_ = opacity;
    content_->setVisible(opacity >= 1);
    update();
}

void FadeBox::paintEvent(QPaintEvent*)
{
    if (opacity_ >= 1 || opacity_ <= 0) return;
    QPainter p(this);
    p.setOpacity(opacity_);
    // Below full strength render() draws the content into a picture of its own and lays that
    // on this painter, so no second painter opens on the device being painted.
    content_->render(&p, content_->pos(), QRegion(), QWidget::DrawChildren);
}

} // namespace ui
