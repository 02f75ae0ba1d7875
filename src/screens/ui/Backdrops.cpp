#include "Backdrops.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <utility>
#include <future>
#include <vector>

#include "Style.h"

namespace ui {

namespace {

// Pictures are painted in logical units of the window's size (540 by 960) at the screen's
// pixel density, so they stay sharp on dense screens without costing four times the memory
// and start-up time on ordinary ones; they are scaled to fill whatever size the window has.
// The painting code works in the units of a 1080 by 1920 canvas.
constexpr int W = 1080;
constexpr int H = 1920;

qreal screenDensity()
{
    const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return std::clamp(dpr, 1.0, 3.0);
}

// A canvas of the right pixel size whose painter still draws in 1080 by 1920 units.
QImage canvas(qreal density) { return QImage(QSize(qRound(540 * density), qRound(960 * density)), QImage::Format_RGB32); }

void scaleToCanvas(QPainter& p, const QImage& img) { p.scale(img.width() / double(W), img.height() / double(H)); }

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

void sky(QPainter& p, const QColor& top, const QColor& middle, const QColor& bottom)
{
    QLinearGradient g(0, 0, 0, H);
    g.setColorAt(0.0, top);
    g.setColorAt(0.55, middle);
    g.setColorAt(1.0, bottom);
    p.fillRect(QRect(0, 0, W, H), g);
}

void stars(QPainter& p, int count, double maxY, int alpha, quint32 seed)
{
    Lcg r{seed};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double x = r.next() * W, y = r.next() * maxY * H;
        const double size = 1.5 + r.next() * r.next() * 5.0;
        const int a = int(alpha * (0.35 + 0.65 * r.next()));
        p.setBrush(QColor(255, 248, 230, a));
        p.drawEllipse(QPointF(x, y), size, size);
        if (size > 4.6) {
            // A few bright ones twinkle with a small cross.
            p.setBrush(QColor(255, 248, 230, a / 2));
            p.drawRect(QRectF(x - size * 2.4, y - 0.8, size * 4.8, 1.6));
            p.drawRect(QRectF(x - 0.8, y - size * 2.4, 1.6, size * 4.8));
        }
    }
}

void moon(QPainter& p, QPointF c, double r)
{
    QRadialGradient halo(c, r * 3.2);
    halo.setColorAt(0.0, QColor(255, 216, 107, 120));
    halo.setColorAt(0.35, QColor(255, 216, 107, 45));
    halo.setColorAt(1.0, QColor(255, 216, 107, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(c, r * 3.2, r * 3.2);
    QRadialGradient face(c - QPointF(r * 0.3, r * 0.3), r * 1.3);
    face.setColorAt(0.0, QColor(0xff, 0xf3, 0xc4));
    face.setColorAt(1.0, colors::moon);
    p.setBrush(face);
    p.drawEllipse(c, r, r);
    // Soft craters.
    p.setBrush(QColor(230, 180, 80, 60));
    p.drawEllipse(c + QPointF(r * 0.32, r * 0.18), r * 0.2, r * 0.2);
    p.drawEllipse(c + QPointF(-r * 0.25, r * 0.4), r * 0.13, r * 0.13);
    p.drawEllipse(c + QPointF(r * 0.05, -r * 0.38), r * 0.1, r * 0.1);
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
void village(QPainter& p, double baseY, double k)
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
        p.setBrush(QColor(0x17, 0x10, 0x33));
        p.drawPath(body.united(roof));
        p.setBrush(QColor(255, 200, 110, 230));
        const double ww = hs.w * 0.2;
        p.drawRect(QRectF(hs.x + hs.w * 0.2, y + hs.h * 0.3, ww, ww * 1.2));
        if (hs.w > 100) p.drawRect(QRectF(hs.x + hs.w * 0.6, y + hs.h * 0.3, ww, ww * 1.2));
    }
}

void titleScene(QPainter& p)
{
    sky(p, QColor(0x12, 0x0e, 0x36), QColor(0x33, 0x22, 0x6a), QColor(0x6c, 0x3b, 0x8c));
    stars(p, 170, 0.8, 230, 7);
    moon(p, QPointF(W * 0.8, H * 0.1), W * 0.075);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3d, 0x27, 0x6e));
    p.drawPath(hill(0.87, 0.018, 0.4, 2.2));
    p.setBrush(QColor(0x2a, 0x1b, 0x52));
    p.drawPath(hill(0.905, 0.014, 2.0, 3.0));
    village(p, H * 0.935, 0.7);
    p.setBrush(QColor(0x1a, 0x11, 0x38));
    p.drawPath(hill(0.95, 0.012, 1.2, 2.6));
}

void gameScene(QPainter& p)
{
    sky(p, colors::night, QColor(0x2c, 0x1f, 0x5c), colors::dusk);
    stars(p, 90, 0.95, 120, 11);
    // A faint moon glow in the corner keeps the title's mood without drawing the eye.
    QRadialGradient glow(QPointF(W * 0.95, H * 0.03), W * 0.5);
    glow.setColorAt(0.0, QColor(255, 216, 107, 50));
    glow.setColorAt(1.0, QColor(255, 216, 107, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawRect(QRect(0, 0, W, H));
    p.setBrush(QColor(0x3a, 0x24, 0x6c, 200));
    p.drawPath(hill(0.93, 0.012, 0.8, 2.0));
}

} // namespace

// Every band draws the same scene through a painter moved up by the band's top. A dense
// screen's picture has four times the pixels, and painting it on one thread made the first
// picture wait for it; in bands it is ready about when the widgets in front of it are.
QImage paintBackdrop(Backdrop which, qreal density, int bands)
{
    void (*const scene)(QPainter&) = which == Backdrop::Title ? titleScene : gameScene;
    QImage img = canvas(density);
    bands = std::clamp(bands, 1, img.height());
    uchar* const bits = img.bits(); // detached once, here, before any band writes
    const qsizetype stride = img.bytesPerLine();
    const auto paintBand = [&](int band) {
        const int top = img.height() * band / bands, bottom = img.height() * (band + 1) / bands;
        QImage part(bits + top * stride, img.width(), bottom - top, stride, img.format());
        QPainter p(&part);
        p.translate(0, -top);
        scaleToCanvas(p, img);
        p.setRenderHint(QPainter::Antialiasing);
        scene(p);
    };
    std::vector<std::future<void>> others;
    for (int band = 1; band < bands; ++band) others.push_back(std::async(std::launch::async, paintBand, band));
    paintBand(0);
    for (auto& other : others) other.get();
    return img;
}

namespace {
// Up to four threads for a dense screen, two otherwise (a small picture gains little more).
int bandsFor(qreal density) { return std::min(QThread::idealThreadCount(), density > 1.5 ? 4 : 2); }
QImage paintTitle(qreal density) { return paintBackdrop(Backdrop::Title, density, bandsFor(density)); }
QImage paintGame(qreal density) { return paintBackdrop(Backdrop::Game, density, bandsFor(density)); }

QPixmap toPixmap(QImage img, qreal density)
{
    img.setDevicePixelRatio(density);
    return QPixmap::fromImage(std::move(img));
}

// Painted once per density; later scenes share the same pixels.
QPixmap painted(QImage (*paint)(qreal))
{
    const qreal density = screenDensity();
    return toPixmap(paint(density), density);
}

// The title's picture while it is painted on its thread, and the density it is painted at.
// Only a QImage may be painted away from the GUI thread; it becomes a pixmap here.
struct TitlePainting {
    std::future<QImage> image;
    qreal density = 1;
};
TitlePainting& titlePainting()
{
    static TitlePainting painting;
    return painting;
}
} // namespace

void prepareTitleBackdrop()
{
    TitlePainting& t = titlePainting();
    if (t.image.valid()) return;
    t.density = screenDensity();
    t.image = std::async(std::launch::async, paintTitle, t.density);
    // A run that ends before the picture is taken (a quick quit) waits for it while the
    // application still stands: left to the end of the program, the painting thread would
    // still be using Qt's painting statics as they are torn down.
    static bool waitsAtQuit = false;
    if (!std::exchange(waitsAtQuit, true)) qAddPostRoutine([] {
        TitlePainting& painting = titlePainting();
        if (painting.image.valid()) painting.image.wait();
    });
}

QPixmap titleBackdrop()
{
    static const QPixmap pixmap = [] {
        TitlePainting& t = titlePainting();
        return t.image.valid() ? toPixmap(t.image.get(), t.density) : painted(paintTitle);
    }();
    return pixmap;
}

QPixmap gameBackdrop()
{
    static const QPixmap pixmap = painted(paintGame);
    return pixmap;
}

} // namespace ui
