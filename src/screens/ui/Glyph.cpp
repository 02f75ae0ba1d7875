/*
 * Paints one small picture, chosen by the kind given at construction. Coordinates are fractions of
 * the widget's width, so one drawing serves any size. A row mark is first resolved to wolf or
 * citizen, then each branch paints its picture and returns; the phone is what remains when no
 * branch matched.
 */
#include "Glyph.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <QtMath>
#include <cmath>

#include "Style.h"

namespace ui {

Glyph::Glyph(Kind kind, int size, QWidget* parent) : QWidget(parent), kind_(kind)
{
    setFixedSize(size, size);
    // Clicks on the picture go to the widget beneath, so a glyph does not block the row or card it
    // sits on.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Glyph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The width alone is enough, since the constructor fixes a square.
    const qreal s = width();
    Kind kind = kind_;
    // The nearest ancestor that has the property decides, even when it says false; with none, the
    // citizen is drawn. It is read at every paint, so a changed property shows at the next
    // repaint.
    if (kind == Kind::RowRole) {
        kind = Kind::Citizen;
        for (const QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (w->property("wolf").isValid()) {
                kind = w->property("wolf").toBool() ? Kind::Wolf : Kind::Citizen;
                break;
            }
    }
    if (kind == Kind::Wolf) {
        // A wolf's head: two pointed ears and a muzzle pointing down, with slanted eyes.
        const QPolygonF head({QPointF(s * 0.16, s * 0.06), QPointF(s * 0.38, s * 0.3), QPointF(s * 0.62, s * 0.3),
                              QPointF(s * 0.84, s * 0.06), QPointF(s * 0.88, s * 0.52), QPointF(s * 0.5, s * 0.94),
                              QPointF(s * 0.12, s * 0.52)});
        p.setPen(Qt::NoPen);
        p.setBrush(colors::wolf);
        p.drawPolygon(head);
        p.setPen(QPen(Qt::white, s * 0.08, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.3, s * 0.48), QPointF(s * 0.42, s * 0.54));
        p.drawLine(QPointF(s * 0.7, s * 0.48), QPointF(s * 0.58, s * 0.54));
        return;
    }
    if (kind == Kind::Citizen) {
        // A person: a round head over round shoulders.
        p.setPen(Qt::NoPen);
        p.setBrush(colors::citizen);
        p.drawEllipse(QRectF(s * 0.32, s * 0.08, s * 0.36, s * 0.36));
        QPainterPath body;
        body.moveTo(s * 0.12, s * 0.94);
        // The curve only leans towards its control points: its top is at 0.25 * 0.94 + 0.75 * 0.58
        // = 0.67 of the size, clear of the head, which ends at 0.44.
        body.cubicTo(s * 0.12, s * 0.58, s * 0.88, s * 0.58, s * 0.88, s * 0.94);
        body.closeSubpath();
        p.drawPath(body);
        return;
    }
    if (kind == Kind::Moon) {
        QPainterPath disc;
        disc.addEllipse(QRectF(s * 0.12, s * 0.12, s * 0.76, s * 0.76));
        QPainterPath bite;
        // The second circle lies up and to the right of the first, so subtracting it leaves a
        // crescent thickest at the lower left. It may run past the widget's edge, as it is never
        // painted itself.
        bite.addEllipse(QRectF(s * 0.34, s * 0.02, s * 0.7, s * 0.7));
        p.setPen(Qt::NoPen);
        p.setBrush(colors::moon);
        p.drawPath(disc.subtracted(bite));
        return;
    }
    if (kind == Kind::Done) {
        p.setPen(Qt::NoPen);
        p.setBrush(colors::citizen);
        p.drawEllipse(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8));
        QPen tick(Qt::white, s * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(tick);
        p.drawPolyline(QPolygonF({QPointF(s * 0.31, s * 0.52), QPointF(s * 0.45, s * 0.65), QPointF(s * 0.7, s * 0.38)}));
        return;
    }
    // The phone.
    const QRectF body(s * 0.26, s * 0.06, s * 0.48, s * 0.88);
    p.setPen(QPen(colors::ink, s * 0.045));
    p.setBrush(QColor(0xf3, 0xe6, 0xd0));
    p.drawRoundedRect(body, s * 0.08, s * 0.08);
    p.setBrush(colors::ink);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(s * 0.44, s * 0.1, s * 0.12, s * 0.025), 2, 2);
    // The shut eye: a lid curve with three lashes.
    const QPointF c(s * 0.5, s * 0.47);
    const qreal r = s * 0.13;
    QPen pen(colors::accent, s * 0.04, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock: 200 to
    // 340 degrees is the bottom of the circle.
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 200 * 16, 140 * 16);
    for (int i = -1; i <= 1; ++i) {
        // The lashes stand at 232, 270 and 308 degrees, within the lid's arc. The sine is
        // subtracted because y grows downwards: at size 100 the middle one runs from (50, 60) to
        // (50, 65.85).
        const qreal a = qDegreesToRadians(270.0 + i * 38.0);
        const QPointF from(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
        const QPointF to(c.x() + r * 1.45 * std::cos(a), c.y() - r * 1.45 * std::sin(a));
        p.drawLine(from, to);
    }
}

} // namespace ui
