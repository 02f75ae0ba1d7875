#include "PaintMemo.h"

#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cstring>
#include <vector>

namespace ui {

size_t qHash(const PaintMemo::Key& k, size_t seed = 0)
{
    // Not the font, which is compared only: hashing it would write it out as a string.
    return qHashMulti(seed, k.kind, k.style, k.text, k.size.width(), k.size.height(), k.state);
}

namespace {

struct Kept {
    QRect part;   // the part of the widget painted then, in its own pixels
    QImage below; // that part of the window before the widget painted
    QImage left;  // and after
    qreal scale = 1; // the window's pixels to a point: the same pixels at another scale are another part of the widget
    quint64 used = 0;
};

struct Store {
    QHash<PaintMemo::Key, std::vector<Kept>> kept;
    qsizetype bytes = 0;
    quint64 clock = 0; // counts the paintings through the memory

    // Whether a painting `size` bytes large (before and after) would be kept, making room
    // for it: only what none of the last few hundred paintings put back gives way, so that a
    // screen with more rows than the room holds keeps what it has rather than each row
    // pushing out the one it will need next.
    bool makeRoom(qsizetype size)
    {
        if (size > PaintMemo::kBudget / 4) return false; // a whole screen is no row
        while (bytes + size > PaintMemo::kBudget)
            if (!dropOldest()) return false;
        return true;
    }

    void add(const PaintMemo::Key& key, Kept entry)
    {
        const qsizetype size = entry.below.sizeInBytes() + entry.left.sizeInBytes();
        if (!makeRoom(size)) return;
        entry.used = clock;
        kept[key].push_back(std::move(entry));
        bytes += size;
    }

    bool dropOldest()
    {
        constexpr quint64 kRecent = 256;
        auto oldestKey = kept.end();
        size_t oldest = 0;
        for (auto it = kept.begin(); it != kept.end(); ++it)
            for (size_t i = 0; i < it.value().size(); ++i)
                if (oldestKey == kept.end() || it.value()[i].used < oldestKey.value()[oldest].used) {
                    oldestKey = it;
                    oldest = i;
                }
        if (oldestKey == kept.end() || oldestKey.value()[oldest].used + kRecent > clock) return false;
        Kept& entry = oldestKey.value()[oldest];
        bytes -= entry.below.sizeInBytes() + entry.left.sizeInBytes();
        oldestKey.value().erase(oldestKey.value().begin() + qsizetype(oldest));
        if (oldestKey.value().empty()) kept.erase(oldestKey);
        return true;
    }
};

Store& store()
{
    static Store s;
    return s;
}

bool enabled = true;

// The window's picture that `painter` paints `widget` straight into, with the scale from
// the widget's coordinates to its pixels and where the widget's origin lies in it; null for
// anything else (a picture for an effect or a grab, a painter that fades or turns).
const QImage* windowImage(QPainter& painter, QPoint* origin, qreal* scale)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter.opacity() < 1 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    const QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) return nullptr;
    const auto* image = static_cast<const QImage*>(device);
    if (image->depth() != 32) return nullptr;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() != transform.m22() || transform.m11() <= 0) return nullptr;
    const QPointF at = transform.map(QPointF(0, 0));
    if (at != QPointF(at.toPoint())) return nullptr;
    *origin = at.toPoint();
    *scale = transform.m11();
    return image;
}

// `part` of the widget in its pixels, if it covers whole pixels.
bool inPixels(const QRect& part, qreal scale, QRect* pixels)
{
    const QRectF scaled(part.x() * scale, part.y() * scale, part.width() * scale, part.height() * scale);
    *pixels = scaled.toRect();
    return QRectF(*pixels) == scaled;
}

// Whether the window at `at` holds the same pixels as `kept` at `from`, `size` of them.
bool same(const QImage& window, const QPoint& at, const QImage& kept, const QPoint& from, const QSize& size)
{
    if (kept.format() != window.format()) return false;
    const size_t bytes = size_t(size.width()) * 4;
    for (int y = 0; y < size.height(); ++y)
        if (std::memcmp(window.constScanLine(at.y() + y) + size_t(at.x()) * 4, kept.constScanLine(from.y() + y) + size_t(from.x()) * 4, bytes) != 0)
            return false;
    return true;
}

} // namespace

void PaintMemo::setEnabled(bool on) { enabled = on; }

void PaintMemo::paint(QWidget* widget, const QPaintEvent* event, const Key& key, const std::function<void()>& paint)
{
    if (!enabled) {
        paint();
        return;
    }
    // The part painted now: a list's row at the edge of its view shows a part of itself.
    const QRegion region = event->region() & widget->rect();
    const QRect part = region.boundingRect();
    QPoint origin;
    qreal scale = 1;
    QRect pixels; // the part in the widget's pixels
    QImage below;
    {
        QPainter painter(widget);
        const QImage* window = windowImage(painter, &origin, &scale);
        if (!window || region.rectCount() != 1 || !inPixels(part, scale, &pixels) ||
            !window->rect().contains(pixels.translated(origin))) {
            painter.end();
            paint();
            return;
        }
        Store& s = store();
        ++s.clock;
        const auto found = s.kept.find(key);
        if (found != s.kept.end())
            for (Kept& entry : found.value())
                if (entry.scale == scale && entry.part.contains(pixels) &&
                    same(*window, pixels.topLeft() + origin, entry.below, pixels.topLeft() - entry.part.topLeft(), pixels.size())) {
                    entry.used = s.clock;
                    // A copy of the very pixels, not a blend.
                    painter.setCompositionMode(QPainter::CompositionMode_Source);
                    painter.drawImage(QRectF(part), entry.left, QRectF(pixels.translated(-entry.part.topLeft())));
                    return;
                }
        // No room to keep it: painted as it is, without copies.
        if (!s.makeRoom(2 * qsizetype(pixels.width()) * pixels.height() * 4)) {
            painter.end();
            paint();
            return;
        }
        below = window->copy(pixels.translated(origin));
    }
    paint();
    QPainter painter(widget);
    QPoint afterOrigin;
    qreal afterScale = 1;
    const QImage* window = windowImage(painter, &afterOrigin, &afterScale);
    if (!window || afterOrigin != origin || afterScale != scale) return;
    store().add(key, {pixels, std::move(below), window->copy(pixels.translated(origin)), scale});
}

} // namespace ui
