// Draws the picture of the sample house-ad record: the made-up drawing game "えしりとり"
// (picture shiritori), a sketchbook page with three doodles linked by arrows.
//
//   houseads-sample-picture OUT.png      (run with QT_QPA_PLATFORM=offscreen on a server)
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

const QColor kInk(0x2b, 0x21, 0x45);
const QColor kPaper(0xff, 0xf8, 0xec);

// The size is in pixels, so the text keeps its scale in the fixed-size image whatever the screen
// resolution. Without this family installed, Qt substitutes another font.
QFont font(int px, bool bold)
{
    QFont f(QStringLiteral("Noto Sans CJK JP"));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

void arrow(QPainter& p, QPointF from, QPointF to)
{
    p.setPen(QPen(QColor(0xff, 0x7a, 0x59), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    // d is the unit vector along the arrow and n is perpendicular to it; the head's strokes run 18
    // back and 12 to either side. From (290, 300) to (370, 300) they end at (352, 312) and (352,
    // 288). The two points must differ, or this divides by zero.
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    p.drawLine(to, to - d * 18 + n * 12);
    p.drawLine(to, to - d * 18 - n * 12);
}

// りんご (apple)
void apple(QPainter& p, QPointF c)
{
    p.setPen(QPen(kInk, 5));
    p.setBrush(QColor(0xe8, 0x4a, 0x4a));
    p.drawEllipse(c, 62, 56);
    p.setBrush(Qt::NoBrush);
    // The stem starts 4 inside the top of the fruit, whose vertical radius is 56, so no gap shows
    // between them.
    p.drawLine(c + QPointF(0, -52), c + QPointF(6, -82));
    p.setBrush(QColor(0x5c, 0xb8, 0x5c));
    QPainterPath leaf;
    leaf.moveTo(c + QPointF(6, -74));
    // Two curves run out to the tip and back to the starting point, which closes the leaf's
    // outline.
    leaf.quadTo(c + QPointF(40, -100), c + QPointF(52, -70));
    leaf.quadTo(c + QPointF(30, -60), c + QPointF(6, -74));
    p.drawPath(leaf);
}

// ゴリラ (gorilla), as a child would draw it
void gorilla(QPainter& p, QPointF c)
{
    p.setPen(QPen(kInk, 5));
    p.setBrush(QColor(0x6b, 0x5a, 0x52));
    p.drawEllipse(c, 64, 60);
    p.setBrush(QColor(0xd9, 0xb8, 0x9c));
    p.drawEllipse(c + QPointF(0, 18), 38, 28);
    p.setBrush(kInk);
    p.drawEllipse(c + QPointF(-22, -24), 7, 7);
    p.drawEllipse(c + QPointF(22, -24), 7, 7);
    p.setBrush(Qt::NoBrush);
    // Qt takes arc angles in sixteenths of a degree, counter-clockwise from three o'clock. From
    // 200 degrees over 140 more passes through the bottom of the ellipse at 270, which makes a
    // smile.
    p.drawArc(QRectF(c.x() - 14, c.y() + 10, 28, 20), 200 * 16, 140 * 16);
}

// ラッパ (trumpet)
void trumpet(QPainter& p, QPointF c)
{
    p.setPen(QPen(kInk, 5));
    p.setBrush(QColor(0xff, 0xd8, 0x6b));
    QPainterPath bell;
    // The outline mirrors itself about the centre line: a tube 20 high that flares to 96 at the
    // right end. Closing the path draws the left end.
    bell.moveTo(c + QPointF(-70, -10));
    bell.lineTo(c + QPointF(20, -10));
    bell.quadTo(c + QPointF(50, -12), c + QPointF(70, -48));
    bell.lineTo(c + QPointF(70, 48));
    bell.quadTo(c + QPointF(50, 12), c + QPointF(20, 10));
    bell.lineTo(c + QPointF(-70, 10));
    bell.closeSubpath();
    p.drawPath(bell);
    // The valves reach down to y - 10, the tube's top edge, so they stand on it.
    p.drawRect(QRectF(c.x() - 40, c.y() - 30, 12, 20));
    p.drawRect(QRectF(c.x() - 16, c.y() - 30, 12, 20));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Checked after the application object is made, because Qt takes its own options, such as
    // -platform, out of argc.
    if (argc != 2) {
        std::fprintf(stderr, "usage: houseads-sample-picture OUT.png\n");
        return 2;
    }
    // A new QImage holds uninitialised pixels; the gradient below covers all of them before
    // anything else is drawn.
    QImage image(960, 540, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, 540);
    sky.setColorAt(0, QColor(0x3b, 0x8e, 0xd0));
    sky.setColorAt(1, QColor(0x7c, 0xc6, 0xe8));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 60));
    for (const QPointF c : {QPointF(90, 80), QPointF(860, 110), QPointF(800, 470), QPointF(140, 480)}) p.drawEllipse(c, 70, 40);

    // The sketchbook page.
    const QRectF page(60, 150, 840, 330);
    p.setBrush(kPaper);
    p.setPen(QPen(QColor(0xec, 0xdf, 0xc8), 3));
    p.drawRoundedRect(page, 28, 28);
    p.setPen(QPen(QColor(0xc9, 0xbf, 0xe0), 6, Qt::SolidLine, Qt::RoundCap));
    // Thirteen binding strokes, at x = 110 to 830, each crossing the page's top edge at y = 150.
    for (int x = 110; x < 880; x += 60) p.drawLine(QPointF(x, 138), QPointF(x, 162));

    // The doodles are centred 280 apart, at x = 200, 480 and 760, and the captions' boxes have the
    // same centres. Moving a doodle means moving its caption and arrows too.
    apple(p, QPointF(200, 300));
    arrow(p, QPointF(290, 300), QPointF(370, 300));
    gorilla(p, QPointF(480, 300));
    arrow(p, QPointF(570, 300), QPointF(650, 300));
    trumpet(p, QPointF(760, 300));
    p.setFont(font(30, true));
    p.setPen(kInk);
    p.drawText(QRectF(120, 400, 160, 50), Qt::AlignCenter, QStringLiteral("りんご"));
    p.drawText(QRectF(400, 400, 160, 50), Qt::AlignCenter, QStringLiteral("ゴリラ"));
    p.drawText(QRectF(680, 400, 160, 50), Qt::AlignCenter, QStringLiteral("ラッパ"));

    // The app's name.
    p.setFont(font(84, true));
    // The translucent shadow goes first, 4 to the right and 6 down, so the white title covers it
    // except at the edges.
    p.setPen(QColor(0x1d, 0x17, 0x47, 90));
    p.drawText(QRectF(4, 24, 960, 110), Qt::AlignCenter, QStringLiteral("えしりとり"));
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 18, 960, 110), Qt::AlignCenter, QStringLiteral("えしりとり"));
    // Painting has to be finished before the image is saved.
    p.end();

    // The format is given explicitly, so the file is a PNG whatever its extension.
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
