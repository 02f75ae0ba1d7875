#include "Text.h"

#include <QFont>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QString>
#include <QStyle>
#include <QTextLayout>
#include <QWidget>
#include <QtMath>
#include <algorithm>
#include <memory>
#include <vector>

#include "Style.h"

namespace ui {

Text::Text(const QString& text, QWidget* parent) : QLabel(text, parent) {}

QRect Text::textBox(const QRect& contents) const { return contents.adjusted(margin(), margin(), -margin(), -margin()); }

namespace {

QString joined(const TextParts& parts)
{
    QString text;
    for (const TextPart& part : parts) text += part.text;
    return text;
}

} // namespace

void Text::setParts(const TextParts& parts)
{
    const QString text = joined(parts);
    if (parts_ == parts && text == this->text()) return;
    widestWholeText_.reset();
    parts_ = parts;
    partsText_ = text;
    if (text == this->text()) {
        // The same text broken otherwise: measured and drawn anew.
        cacheText_.clear();
        cacheWidth_ = -1;
        updateGeometry();
        update();
    } else {
        setText(text);
    }
    emit partsChanged();
}

TextParts Text::parts() const
{
    if (!parts_.isEmpty() && partsText_ == text()) return parts_;
    return {{text(), false}};
}

qreal Text::widestWhole() const
{
    // Asked for each row whenever a list lays out (a row's arrangement follows its widest
    // name), while the names rarely change: shaping them anew each time would cost a long
    // list's showing more than all the rest of its layout.
    const QFont own = font();
    if (widestWholeText_ && *widestWholeText_ == text() && widestWholeFont_ == own) return widestWhole_;
    const QFontMetricsF metrics(own);
    qreal widest = 0;
    for (const TextPart& part : parts())
        if (part.whole) widest = std::max(widest, metrics.horizontalAdvance(part.text));
    widestWholeText_ = text();
    widestWholeFont_ = own;
    widestWhole_ = widest;
    return widest;
}

int Text::wholeWidth() const
{
    ensurePolished(); // the style sheet sets the font
    const qreal widest = widestWhole();
    if (widest <= 0) return 0;
    const QMargins frame = contentsMargins();
    return qCeil(widest) + frame.left() + frame.right() + 2 * margin();
}

namespace {
// A name a little wider than the line is drawn a little smaller rather than broken (a lone
// ん on a line of its own), down to this share of the label's size.
constexpr qreal kLeastNameScale = 0.8;
} // namespace

QFont Text::fittedFont(int width) const
{
    const QFont own = font();
    const qreal widest = widestWhole();
    if (widest <= width || own.pixelSize() <= 0) return own;
    QFont smaller = own;
    for (int px = qFloor(own.pixelSize() * width / widest); px >= own.pixelSize() * kLeastNameScale; --px) {
        smaller.setPixelSize(px);
        const QFontMetricsF at(smaller);
        bool fits = true;
        for (const TextPart& part : parts()) fits = fits && (!part.whole || at.horizontalAdvance(part.text) <= width);
        if (fits) return smaller;
    }
    return own;
}

void Text::setFullLines(bool full)
{
    if (fullLines_ == full) return;
    fullLines_ = full;
    cacheText_.clear();
    cacheWidth_ = -1;
    updateGeometry();
    update();
}

QString Text::drawn(int width) const
{
    // Full lines need no phrases: they break between any two kana or kanji (and not before
    // a closing bracket or a full stop), laid out by layOutFull.
    if (fullLines_ || !wordWrap() || textFormat() != Qt::PlainText || width <= 0) return {};
    if (text() != cacheText_ || width != cacheWidth_ || font() != cacheFont_) {
        cacheText_ = text();
        cacheWidth_ = width;
        cacheFont_ = font();
        cacheShownFont_ = fittedFont(width);
        cacheDrawn_ = phrased(parts(), QFontMetricsF(cacheShownFont_), width);
        if (cacheDrawn_ == cacheText_ && cacheShownFont_ == cacheFont_) cacheDrawn_.clear();
    }
    return cacheDrawn_;
}

size_t qHash(const Text::Look& k, size_t seed = 0)
{
    return qHashMulti(seed, k.text, k.font, k.frame.left(), k.frame.top(), k.frame.right(), k.frame.bottom(), k.minimum.width(),
                      k.minimum.height(), k.whole, k.maximumWidth, k.margin, k.indent, k.alignment, k.frameWidth, k.wrap, k.fullLines,
                      int(k.direction));
}

namespace {

// What labels of one look measured: their size hints and their heights for the widths asked.
struct Measured {
    QSize hint, minimum;
    bool sized = false;
    std::vector<std::pair<int, int>> heights;
};

// Measuring wrapped text (shaping it, breaking it into lines) is most of what laying out a
// long list costs, and a list's rows share most of their texts: the word, its reading, and
// from one game to the next the same names. Bounded: it starts afresh when full, which a
// screen's texts never fill.
QHash<Text::Look, Measured>& measuredLooks()
{
    static QHash<Text::Look, Measured> looks;
    return looks;
}

Measured& measuredLook(const Text::Look& look)
{
    auto& looks = measuredLooks();
    if (looks.size() >= 1024 && !looks.contains(look)) looks.clear();
    return looks[look];
}

} // namespace

Text::Look Text::look() const
{
    QStringList whole;
    for (const TextPart& part : parts())
        if (part.whole) whole << part.text;
    return {text(),   font(),           contentsMargins(), minimumSize(), whole,      maximumWidth(), margin(),
            indent(), int(alignment()), frameWidth(),      wordWrap(),    fullLines_, layoutDirection()};
}

bool Text::shareable() const { return textFormat() == Qt::PlainText && !buddy() && pixmap().isNull(); }

std::vector<std::pair<int, int>>& Text::knownHeights() const
{
    Look key = look();
    if (shareable()) return measuredLook(key).heights;
    if (!(key == ownLook_)) {
        ownLook_ = std::move(key);
        ownHeights_.clear();
    }
    return ownHeights_;
}

int Text::heightForWidth(int width) const
{
    // Layouts ask again and again for the same few widths while a list settles (a couple
    // of dozen times a row): the last answers are kept until the text or its look changes.
    for (const auto& [w, h] : knownHeights())
        if (w == width) return h;
    const int h = measureHeight(width);
    auto& heights = knownHeights(); // looked up again: measuring may have changed the store
    if (heights.size() >= 8) heights.erase(heights.begin());
    heights.push_back({width, h});
    return h;
}

QStringList Text::lines(int width, int* pixelSize) const
{
    ensurePolished();
    const QMargins frame = contentsMargins();
    const int inner = width - frame.left() - frame.right() - 2 * margin();
    if (fullLines_ && wordWrap()) {
        std::vector<std::unique_ptr<QTextLayout>> paragraphs;
        layOutFull(paragraphs, inner);
        if (pixelSize) *pixelSize = font().pixelSize();
        QStringList out;
        for (const auto& layout : paragraphs)
            for (int i = 0; i < layout->lineCount(); ++i)
                out << layout->text().mid(layout->lineAt(i).textStart(), layout->lineAt(i).textLength()).trimmed();
        return out;
    }
    QString shown = drawn(inner);
    const QFont shownFont = shown.isEmpty() ? font() : cacheShownFont_;
    if (pixelSize) *pixelSize = shownFont.pixelSize();
    if (shown.isEmpty()) shown = text();
    QStringList out;
    for (const QString& paragraph : shown.split(QLatin1Char('\n'))) {
        // As the painter lays out a label's wrapped text.
        QTextLayout layout(paragraph, shownFont);
        QTextOption option;
        option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) line.setLineWidth(inner);
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            out << paragraph.mid(line.textStart(), line.textLength())
                       .remove(QChar(0x2060))
                       .remove(QChar(0x200B))
                       .replace(QChar(0xA0), QChar(0x20))
                       .trimmed();
        }
    }
    return out;
}

qreal Text::layOutFull(std::vector<std::unique_ptr<QTextLayout>>& paragraphs, int width) const
{
    QTextOption option(QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WordWrap);
    qreal y = 0;
    for (const QString& paragraph : text().split(QLatin1Char('\n'))) {
        auto layout = std::make_unique<QTextLayout>(paragraph, font());
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(std::max(1, width));
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout->endLayout();
        paragraphs.push_back(std::move(layout));
    }
    return y;
}

int Text::measureHeight(int width) const
{
    const QMargins frame = contentsMargins();
    const int inner = width - frame.left() - frame.right() - 2 * margin();
    if (fullLines_ && wordWrap()) {
        std::vector<std::unique_ptr<QTextLayout>> paragraphs;
        return qCeil(layOutFull(paragraphs, inner)) + frame.top() + frame.bottom() + 2 * margin();
    }
    const QString shown = drawn(inner);
    if (shown.isEmpty()) return QLabel::heightForWidth(width);
    const QRect need = QFontMetrics(cacheShownFont_).boundingRect(QRect(0, 0, inner, 100000), int(alignment()) | Qt::TextWordWrap, shown);
    return need.height() + frame.top() + frame.bottom() + 2 * margin();
}

QSize Text::sizeHint() const
{
    ensurePolished(); // the style sheet sets the font and the margins
    const bool shared = shareable();
    if (shared) {
        const Measured& known = measuredLook(look());
        if (known.sized) return known.hint;
    }
    QSize hint = QLabel::sizeHint();
    if (wordWrap() && hint.width() > 0) hint.setHeight(std::max(hint.height(), heightForWidth(hint.width())));
    if (shared) {
        const QSize minimum = QLabel::minimumSizeHint();
        Measured& known = measuredLook(look());
        known.hint = hint;
        known.minimum = minimum;
        known.sized = true;
    }
    return hint;
}

QSize Text::minimumSizeHint() const
{
    ensurePolished();
    if (!shareable()) return QLabel::minimumSizeHint();
    if (const Measured& known = measuredLook(look()); known.sized) return known.minimum;
    sizeHint();
    return measuredLook(look()).minimum;
}

void Text::paintEvent(QPaintEvent* event)
{
    const QRect box = textBox(contentsRect());
    if (fullLines_ && wordWrap() && textFormat() == Qt::PlainText) {
        std::vector<std::unique_ptr<QTextLayout>> paragraphs;
        const qreal height = layOutFull(paragraphs, box.width());
        qreal top = box.top();
        if (alignment() & Qt::AlignVCenter) top += (box.height() - height) / 2;
        else if (alignment() & Qt::AlignBottom) top += box.height() - height;
        QPainter p(this);
        drawFrame(&p);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
        for (const auto& layout : paragraphs) layout->draw(&p, QPointF(box.left(), top));
        return;
    }
    const QString shown = drawn(box.width());
    if (shown.isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    p.setFont(cacheShownFont_);
    const int align = int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::TextWordWrap;
    style()->drawItemText(&p, box, align, palette(), isEnabled(), shown, foregroundRole());
}

void updateText(QLabel* label, const QString& text)
{
    if (label) label->setText(text); // QLabel returns at once for the text it shows
}

void updateText(QLabel* label, const TextParts& parts)
{
    if (auto* text = qobject_cast<Text*>(label)) text->setParts(parts);
    else updateText(label, joined(parts));
}

} // namespace ui
