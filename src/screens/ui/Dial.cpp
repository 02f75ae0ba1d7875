#include "Dial.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QString>
#include <QStyle>
#include <QWidget>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "FitLabel.h"
#include "BandedPainting.h"
#include "Style.h"

namespace ui {

Dial::Dial(QWidget* parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding); }

void Dial::setContent(QWidget* content)
{
    content_ = content;
    content->setParent(this);
    resizeEvent(nullptr);
}

QRectF Dial::circle() const
{
    // Room around the ring for the glow of the pulse.
    const qreal d = std::min(width(), height()) * 0.95 - 6.0;
    return QRectF((width() - d) / 2, (height() - d) / 2, d, d);
}

QRectF Dial::tipRect(double share) const
{
    // Where the ring ends at this share, with room for its round cap and glow.
    const QRectF c = circle();
    const qreal ring = std::max(8.0, c.width() * 0.045);
    const qreal r = c.width() / 2 - ring / 2 - 2;
    const qreal a = qDegreesToRadians(90.0 + share * 360.0);
    const QPointF tip(c.center().x() + r * std::cos(a), c.center().y() - r * std::sin(a));
    const qreal m = ring * 1.3 + 3;
    return QRectF(tip.x() - m, tip.y() - m, 2 * m, 2 * m);
}

void Dial::setShare(double share)
{
    share = std::clamp(share, 0.0, 1.0);
    if (share == share_) return;
    const double was = share_;
    share_ = share;
    // A step of the countdown changes only the ring's end: repaint just there, a few times
    // a second, rather than the whole face and what lies under it.
    if (std::abs(share - was) < 0.01 && !stopped_ && pulse_ == 0)
        update(tipRect(was).united(tipRect(share)).toAlignedRect());
    else
        update();
}

void Dial::setWarning(bool warning)
{
    if (warning == warning_) return;
    warning_ = warning;
    markContent("warning", warning);
    update();
}

void Dial::setPulse(double pulse)
{
    pulse = std::clamp(pulse, 0.0, 1.0);
    if (pulse == pulse_) return;
    pulse_ = pulse;
    update();
}

void Dial::setStopped(bool stopped, const QString& caption)
{
    if (stopped == stopped_ && caption == stoppedCaption_) return;
    stopped_ = stopped;
    stoppedCaption_ = caption;
    markContent("dim", stopped);
    update();
}

// The number's own colour follows the face (the style sheet picks it by these marks).
void Dial::markContent(const char* name, bool on)
{
    if (!content_ || content_->property(name).toBool() == on) return;
    content_->setProperty(name, on);
    content_->style()->unpolish(content_);
    content_->style()->polish(content_);
    content_->update();
}

void Dial::resizeEvent(QResizeEvent*)
{
    if (!content_) return;
    const QRectF c = circle();
    const qreal side = c.width() * 0.74;
    content_->setGeometry(QRectF(c.center().x() - side / 2, c.center().y() - side / 2, side, side).toRect());
    // The number grows with the face: as large as a time of one-digit minutes fits the
    // square's width (longer times shrink from there), and never taller than half of it.
    if (auto* number = qobject_cast<FitLabel*>(content_.data())) {
        QFont probe = number->font();
        probe.setPixelSize(100);
        const qreal advance = QFontMetricsF(probe).horizontalAdvance(QStringLiteral("0:00"));
        const int px = int(std::min(side * 0.9 / advance * 100, side * 0.5));
        number->setMaxPixelSize(std::max(px, 24));
    }
}

const QImage& Dial::face()
{
    // The face's gradient and the track are drawn once per size: a gradient filled on each
    // repaint (the number changes every second, the ring pulses every frame at the end)
    // costs many times a copy. Both are white light of some strength, so only the strength
    // is kept, a byte a pixel (a quarter of a picture in colour); see paintEvent.
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (!face_.isNull() && face_.size() == pixels && face_.devicePixelRatio() == dpr) return face_;
    face_ = QImage(pixels, QImage::Format_Alpha8);
    face_.setDevicePixelRatio(dpr);
    face_.fill(Qt::transparent);
    QPainter p(&face_);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF c = circle();
    const qreal ring = std::max(8.0, c.width() * 0.045);
    QRadialGradient gradient(c.center() - QPointF(0, c.height() * 0.08), c.width() * 0.6);
    gradient.setColorAt(0.0, QColor(255, 255, 255, 44));
    gradient.setColorAt(1.0, QColor(255, 255, 255, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(c);
    // The emptied part of the ring stays as a faint track.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 38), ring));
    p.drawEllipse(c.adjusted(ring / 2 + 2, ring / 2 + 2, -ring / 2 - 2, -ring / 2 - 2));
    return face_;
}

void Dial::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRectF c = circle();
    const qreal ring = std::max(8.0, c.width() * 0.045);
    const QRectF track = c.adjusted(ring / 2 + 2, ring / 2 + 2, -ring / 2 - 2, -ring / 2 - 2);
    if (stopped_) p.setOpacity(0.45);
    // White of strength a laid over a pixel d gives a + d(1 - a): the face's strengths are
    // laid over as black (d(1 - a)), then the same bytes read as greys are added (+ a), the
    // same sums rounded the same way. In bands: a picture converted as it is drawn, over many
    // rows, wakes Qt's thread pool.
    const QImage& strength = face();
    QImage light(strength.constBits(), strength.width(), strength.height(), strength.bytesPerLine(), QImage::Format_Grayscale8);
    light.setDevicePixelRatio(strength.devicePixelRatio());
    forEachBand(p, event->region(), [&](const QRectF& band) {
        p.setClipRect(band);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(0, 0, strength);
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        p.drawImage(0, 0, light);
    });
    p.setClipping(false);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing);

    const QColor tone = warning_ ? QColor(0xff, 0x6b, 0x5a) : colors::moon;
    if (share_ > 0) {
        // What is left runs clockwise from the sweep to the top, so the ring empties the way a
        // clock's hand goes round.
        const int span = -int(std::round(share_ * 360 * 16));
        const int start = 90 * 16 - span;
        if (pulse_ > 0) {
            QColor glow = tone;
            glow.setAlphaF(0.35 * pulse_);
            p.setPen(QPen(glow, ring * (1.0 + 0.9 * pulse_), Qt::SolidLine, Qt::RoundCap));
            p.drawArc(track, start, span);
        }
        p.setPen(QPen(tone, ring, Qt::SolidLine, share_ < 0.999 ? Qt::RoundCap : Qt::FlatCap));
        p.drawArc(track, start, span);
    }

    if (stopped_) {
        // A pause mark above the number and the caption below it, at full strength.
        p.setOpacity(1.0);
        const qreal r = c.width() / 2;
        const QPointF mid = c.center();
        const qreal barH = r * 0.16, barW = r * 0.055;
        p.setPen(Qt::NoPen);
        p.setBrush(colors::onNight);
        for (const qreal dx : {-barW * 1.1, barW * 1.1})
            p.drawRoundedRect(QRectF(mid.x() + dx - barW / 2, mid.y() - r * 0.62, barW, barH), barW / 3, barW / 3);
        if (!stoppedCaption_.isEmpty()) {
            QFont f = font();
            f.setPixelSize(std::max(14, int(r * 0.12)));
            f.setBold(true);
            p.setFont(f);
            p.setPen(colors::onNight);
            p.drawText(QRectF(c.left(), mid.y() + r * 0.40, c.width(), r * 0.25), Qt::AlignHCenter | Qt::AlignTop, stoppedCaption_);
        }
    }
}

} // namespace ui
