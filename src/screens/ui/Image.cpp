#include "Image.h"

#include <QColor>
#include <QGraphicsEffect>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>

#include "BandedPainting.h"

namespace ui {

// Draws a widget (and all its children) scaled about its centre and faded.
//
// Qt renders an effect's source anew on every draw: the whole card with its styled buttons
// and text, for each frame of an animation that lasts a fifth of a second. While the widget
// moves, its picture is taken once and kept; it is dropped when the widget comes to rest, so
// what changes on it while it moves (nothing can be pressed then) shows once it is still.
class ScaleEffect : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;
    void setScale(float s, bool moving)
    {
        scale_ = s;
        if (!moving) picture_ = QPixmap();
        moving_ = moving;
        update();
    }
    bool hasPicture() const { return !picture_.isNull(); }
    // Takes the picture now, drawn as the widget is, rather than in the first step.
    void takePicture(QWidget* source)
    {
        const qreal dpr = source->devicePixelRatioF();
        QPixmap picture((QSizeF(source->size()) * dpr).toSize());
        picture.setDevicePixelRatio(dpr);
        picture.fill(Qt::transparent); // outside its rounded corners, what lies below shows
        setEnabled(false);
        source->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        setEnabled(true);
        picture_ = picture;
        offset_ = QPoint(0, 0);
    }

protected:
    void sourceChanged(ChangeFlags flags) override
    {
        if (flags & (SourceBoundingRectChanged | SourceDetached)) picture_ = QPixmap();
    }

    void draw(QPainter* painter) override
    {
        if (scale_ <= 0.001f) return;
        if (!moving_ && scale_ >= 0.999f) {
            drawSource(painter);
            return;
        }
        if (picture_.isNull() || !moving_)
            picture_ = sourcePixmap(Qt::LogicalCoordinates, &offset_, QGraphicsEffect::PadToEffectiveBoundingRect);
        painter->save();
        if (scale_ < 0.999f) {
            const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->translate(centre);
            painter->scale(scale_, scale_);
            painter->translate(-centre);
            // Fade with the scale so a panel does not pop in at full strength.
            painter->setOpacity(painter->opacity() * std::clamp(scale_ * 1.4f, 0.0f, 1.0f));
        }
        painter->drawPixmap(offset_, picture_);
        if (!moving_) picture_ = QPixmap();
        painter->restore();
    }

private:
    float scale_ = 1.0f;
    bool moving_ = false;
    QPixmap picture_;
    QPoint offset_;
};

Image::Image(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_StyledBackground); }

void Image::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void Image::setPicture(const QPixmap& picture)
{
    picture_ = picture;
    update();
}

void Image::setDrawing(Drawing drawing)
{
    drawing_ = std::move(drawing);
    update();
}

void Image::setScale(float scale, bool moving)
{
    scale_ = scale;
    if (!effect_ && (scale < 0.999f || moving)) {
        effect_ = new ScaleEffect(this);
        setGraphicsEffect(effect_);
    }
    if (effect_) effect_->setScale(scale, moving);
    // Moving from nothing (a dialog's card opening): its picture is taken as it starts, in
    // the frame that opens it, so that the first step costs no more than the others.
    if (effect_ && moving && scale <= 0.001f && !effect_->hasPicture() && isVisible() && !size().isEmpty()) effect_->takePicture(this);
    update();
}

void Image::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    QStyleOption opt;
    opt.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
    if (drawing_)
        drawing_(p, rect(), event->region());
    else if (!picture_.isNull())
        drawPictureIn(p, event->region(), fitted());
    if (color_.alpha() > 0) fillInBands(p, event->region(), color_);
}

const QPixmap& Image::fitted()
{
    // Scaled once per size: a picture scaled while it is drawn goes through Qt's transformed
    // fill, which for anything taller than a few rows wakes a pool of threads, and a panel
    // behind a ticking number repaints every second. A picture of the panel's exact size is
    // a plain copy.
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (fittedKey_ == picture_.cacheKey() && fitted_.size() == pixels && fitted_.devicePixelRatio() == dpr) return fitted_;
    fittedKey_ = picture_.cacheKey();
    if (picture_.size() == pixels || pixels.isEmpty()) {
        fitted_ = picture_;
    } else {
        // Fill the whole panel, cropping the picture's excess around its centre.
        const QSizeF src = picture_.size();
        const qreal k = std::max(pixels.width() / src.width(), pixels.height() / src.height());
        const QSize drawn(std::max(pixels.width(), int(std::ceil(src.width() * k))),
                          std::max(pixels.height(), int(std::ceil(src.height() * k))));
        const QPixmap scaled = picture_.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        fitted_ = scaled.copy(QRect(QPoint((drawn.width() - pixels.width()) / 2, (drawn.height() - pixels.height()) / 2), pixels));
    }
    fitted_.setDevicePixelRatio(dpr);
    return fitted_;
}

} // namespace ui
