#include "Backdrops.h"

#include <QBrush>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

#include "BandedPainting.h"
#include "Style.h"

namespace ui {

namespace {

// The pictures are drawn in the units of a 1080 by 1920 canvas, which is scaled to cover
// whatever is painted (the window: 540 by 960 at the screen's pixel density).
constexpr int W = 1080;
constexpr int H = 1920;

// One shape of a picture, as it is drawn (always without a pen), and the part of the canvas
// where it can change a pixel: a repaint elsewhere leaves it out.
struct Shape {
    enum Kind { Fill, Rect, Ellipse, Path } kind;
    QBrush brush;
    QRectF rect; // Fill, Rect, Ellipse
    QPainterPath path;
    QRectF reach;

    void draw(QPainter& p) const
    {
        switch (kind) {
        case Fill: p.fillRect(rect.toRect(), brush); return;
        case Rect: p.setBrush(brush); p.drawRect(rect); return;
        case Ellipse: p.setBrush(brush); p.drawEllipse(rect); return;
        case Path: p.setBrush(brush); p.drawPath(path); return;
        }
    }
};

// A picture: its shapes in the order they are drawn, one over the other.
struct Scene {
    std::vector<Shape> shapes;
    void fill(const QRect& r, const QBrush& b) { shapes.push_back({Shape::Fill, b, r, {}, r}); }
    void rect(const QRectF& r, const QBrush& b) { shapes.push_back({Shape::Rect, b, r, {}, r}); }
    void ellipse(QPointF c, double rx, double ry, const QBrush& b)
    {
        const QRectF r(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
        shapes.push_back({Shape::Ellipse, b, r, {}, r});
    }
    void path(const QPainterPath& path, const QBrush& b) { shapes.push_back({Shape::Path, b, {}, path, path.boundingRect()}); }
};

// A small private generator: the stars must come out the same every time, and drawing
// them must not consume the game's own random draws.
struct Lcg {
    quint32 s;
    double next()
    {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / double(1 << 24);
    }
};

void sky(Scene& s, const QColor& top, const QColor& middle, const QColor& bottom)
{
    QLinearGradient g(0, 0, 0, H);
    g.setColorAt(0.0, top);
    g.setColorAt(0.55, middle);
    g.setColorAt(1.0, bottom);
    s.fill(QRect(0, 0, W, H), g);
}

void stars(Scene& s, int count, double maxY, int alpha, quint32 seed)
{
    Lcg r{seed};
    for (int i = 0; i < count; ++i) {
        const double x = r.next() * W, y = r.next() * maxY * H;
        const double size = 1.5 + r.next() * r.next() * 5.0;
        const int a = int(alpha * (0.35 + 0.65 * r.next()));
        s.ellipse(QPointF(x, y), size, size, QColor(255, 248, 230, a));
        if (size > 4.6) {
            // A few bright ones twinkle with a small cross.
            const QColor faint(255, 248, 230, a / 2);
            s.rect(QRectF(x - size * 2.4, y - 0.8, size * 4.8, 1.6), faint);
            s.rect(QRectF(x - 0.8, y - size * 2.4, 1.6, size * 4.8), faint);
        }
    }
}

void moon(Scene& s, QPointF c, double r)
{
    QRadialGradient halo(c, r * 3.2);
    halo.setColorAt(0.0, QColor(255, 216, 107, 120));
    halo.setColorAt(0.35, QColor(255, 216, 107, 45));
    halo.setColorAt(1.0, QColor(255, 216, 107, 0));
    s.ellipse(c, r * 3.2, r * 3.2, halo);
    QRadialGradient face(c - QPointF(r * 0.3, r * 0.3), r * 1.3);
    face.setColorAt(0.0, QColor(0xff, 0xf3, 0xc4));
    face.setColorAt(1.0, colors::moon);
    s.ellipse(c, r, r, face);
    // Soft craters.
    const QColor crater(230, 180, 80, 60);
    s.ellipse(c + QPointF(r * 0.32, r * 0.18), r * 0.2, r * 0.2, crater);
    s.ellipse(c + QPointF(-r * 0.25, r * 0.4), r * 0.13, r * 0.13, crater);
    s.ellipse(c + QPointF(r * 0.05, -r * 0.38), r * 0.1, r * 0.1, crater);
}

// A hill line across the picture: a gentle wave starting at height y0 (fraction of H).
QPainterPath hill(double y0, double amplitude, double phase, double waves)
{
    QPainterPath path;
    path.moveTo(0, H);
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const double x = W * i / double(steps);
        const double y = H * (y0 - amplitude * std::sin(phase + waves * M_PI * i / steps));
        path.lineTo(x, y);
    }
    path.lineTo(W, H);
    path.closeSubpath();
    return path;
}

// A little village of houses with lit windows: the party is somewhere down there.
void village(Scene& s, double baseY, double k)
{
    struct House {
        double x, w, h;
    };
    const House houses[] = {{90, 120, 110}, {220, 90, 150}, {320, 140, 100}, {660, 110, 130}, {780, 150, 95}, {940, 95, 120}};
    for (House hs : houses) {
        hs.w *= k;
        hs.h *= k;
        const double y = baseY - hs.h;
        QPainterPath body;
        body.addRect(QRectF(hs.x, y, hs.w, hs.h + 40));
        QPainterPath roof;
        roof.moveTo(hs.x - 14, y + 2);
        roof.lineTo(hs.x + hs.w / 2, y - hs.h * 0.45);
        roof.lineTo(hs.x + hs.w + 14, y + 2);
        roof.closeSubpath();
        s.path(body.united(roof), QColor(0x17, 0x10, 0x33));
        const QColor lit(255, 200, 110, 230);
        const double ww = hs.w * 0.2;
        s.rect(QRectF(hs.x + hs.w * 0.2, y + hs.h * 0.3, ww, ww * 1.2), lit);
        if (hs.w > 100) s.rect(QRectF(hs.x + hs.w * 0.6, y + hs.h * 0.3, ww, ww * 1.2), lit);
    }
}

Scene titleScene()
{
    Scene s;
    sky(s, QColor(0x12, 0x0e, 0x36), QColor(0x33, 0x22, 0x6a), QColor(0x6c, 0x3b, 0x8c));
    stars(s, 170, 0.8, 230, 7);
    moon(s, QPointF(W * 0.8, H * 0.1), W * 0.075);
    s.path(hill(0.87, 0.018, 0.4, 2.2), QColor(0x3d, 0x27, 0x6e));
    s.path(hill(0.905, 0.014, 2.0, 3.0), QColor(0x2a, 0x1b, 0x52));
    village(s, H * 0.935, 0.7);
    s.path(hill(0.95, 0.012, 1.2, 2.6), QColor(0x1a, 0x11, 0x38));
    return s;
}

Scene gameScene()
{
    Scene s;
    sky(s, colors::night, QColor(0x2c, 0x1f, 0x5c), colors::dusk);
    stars(s, 90, 0.95, 120, 11);
    // A faint moon glow in the corner keeps the title's mood without drawing the eye. Past
    // its radius the glow is wholly transparent, so it is laid only over the rows its circle
    // reaches; but over their whole width, as Qt's gradient steps along a row from where it
    // starts (begun mid-row, it rounds a level apart here and there).
    const QPointF centre(W * 0.95, H * 0.03);
    const double radius = W * 0.5;
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0.0, QColor(255, 216, 107, 50));
    glow.setColorAt(1.0, QColor(255, 216, 107, 0));
    s.rect(QRectF(0, 0, W, std::ceil(centre.y() + radius)), glow);
    s.path(hill(0.93, 0.012, 0.8, 2.0), QColor(0x3a, 0x24, 0x6c, 200));
    return s;
}

// Made once each, on first use: a few hundred shapes, some kilobytes.
const Scene& scene(Backdrop which)
{
    if (which == Backdrop::Title) {
        static const Scene title = titleScene();
        return title;
    }
    static const Scene game = gameScene();
    return game;
}

void prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
}

} // namespace

// Painted in bands of few device rows, each clipped to itself: the sky and the glow, filled
// over a large repaint at once, would be spread over Qt's pool of threads (see forEachBand),
// and the shapes that miss a band cost nothing there. Every pixel of a repaint of whole rows
// comes out as the whole picture painted in one go has it.
void paintBackdrop(QPainter& p, Backdrop which, const QRectF& area, const QRegion& region)
{
    if (area.isEmpty()) return;
    const Scene& s = scene(which);
    // Scaled to cover the area, the excess cropped evenly on both sides.
    const qreal k = std::max(area.width() / W, area.height() / H);
    const QPointF origin(area.center().x() - W * k / 2, area.center().y() - H * k / 2);
    const QTransform toArea(k, 0, 0, k, origin.x(), origin.y());
    // The antialiased edge of a shape reaches a device pixel past it; two to be sure.
    const qreal margin = 2 / (k * deviceRatio(p));
    p.save();
    prepare(p);
    forEachBand(p, region, [&](const QRectF& band) {
        p.resetTransform();
        p.setClipRect(band);
        p.setTransform(toArea);
        const QRectF seen((band.topLeft() - origin) / k, band.size() / k);
        for (const Shape& shape : s.shapes)
            if (shape.reach.adjusted(-margin, -margin, margin, margin).intersects(seen)) shape.draw(p);
    });
    p.restore();
}

QImage backdropImage(Backdrop which, qreal density)
{
    QImage img(QSize(qRound(540 * density), qRound(960 * density)), QImage::Format_RGB32);
    QPainter p(&img);
    p.scale(img.width() / double(W), img.height() / double(H));
    prepare(p);
    for (const Shape& shape : scene(which).shapes) shape.draw(p);
    return img;
}

} // namespace ui
