#include "FitLabel.h"

#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <QtMath>
#include <algorithm>

namespace ui {

FitLabel::FitLabel(const QString& text, int maxPixelSize, int minPixelSize, QWidget* parent)
    : QLabel(parent), maxPx_(maxPixelSize), minPx_(minPixelSize)
{
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    // Its texts include players' names and the words: shown as typed, never read as
    // markup (a name "<h1>AB</h1>" would otherwise push the rest of the prompt out).
    setTextFormat(Qt::PlainText);
    setText(text);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
}

// The hints come from the largest size's metrics, the font that fitting measures with.
QSize FitLabel::minimumSizeHint() const
{
    const qreal lineAtMin = QFontMetricsF(fontAt(maxPx_)).height() * minPx_ / maxPx_;
    return QSize(40, qCeil(lineAtMin) * 2 + 8);
}
QSize FitLabel::sizeHint() const { return QSize(300, QFontMetrics(fontAt(maxPx_)).height() + 16); }

void FitLabel::setMaxPixelSize(int pixelSize)
{
    if (pixelSize == maxPx_) return;
    maxPx_ = std::max(pixelSize, minPx_);
    fittedSize_ = QSize(); // fit again at the next paint
    updateGeometry();
    update();
}

QFont FitLabel::fontAt(int pixelSize) const
{
    QFont f = font();
    f.setPixelSize(pixelSize);
    return f;
}

void FitLabel::paintEvent(QPaintEvent* event)
{
    if (text() != fittedText_ || size() != fittedSize_) fit();
    if (ruby_) placeRuby();
    QLabel::paintEvent(event);
}

void FitLabel::setRuby(QLabel* ruby, int maxPixelSize, int minPixelSize)
{
    ruby_ = ruby;
    rubyMaxPx_ = maxPixelSize;
    rubyMinPx_ = minPixelSize;
    ruby->setParent(this);
    ruby->setTextFormat(Qt::PlainText);
    ruby->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    ruby->setAttribute(Qt::WA_TransparentForMouseEvents);
    ruby->hide();
}

void FitLabel::placeRuby()
{
    const QString reading = ruby_->text();
    if (reading.isEmpty() || text().isEmpty() || fittedPx_ <= 0) {
        ruby_->hide();
        return;
    }
    // Where the fitted text lies in the box, as the label lays it out (centred).
    const QRect box = contentsRect().adjusted(4, 2, -4, -2);
    const int flags = Qt::AlignCenter | (wordWrap() ? Qt::TextWordWrap : 0);
    const QRectF textRect = QFontMetricsF(fontAt(fittedPx_)).boundingRect(QRectF(box), flags, text());
    // Ruby spans its word: as large as it may be while no wider than the text, and no
    // smaller than readable (a one-kanji word with a long reading overhangs a little).
    QFont rubyFont = ruby_->font();
    rubyFont.setPixelSize(rubyMaxPx_);
    const qreal widthAtMax = QFontMetricsF(rubyFont).horizontalAdvance(reading);
    int px = rubyMaxPx_;
    if (widthAtMax > textRect.width() && widthAtMax > 0)
        px = std::max(rubyMinPx_, int(rubyMaxPx_ * textRect.width() / widthAtMax));
    const QString sheet = QStringLiteral("font-size: %1px;").arg(px);
    if (ruby_->styleSheet() != sheet) ruby_->setStyleSheet(sheet);
    rubyFont.setPixelSize(px);
    const QFontMetrics fm(rubyFont);
    const int width = std::min(box.width(), std::max(qCeil(textRect.width()), fm.horizontalAdvance(reading) + 8));
    const int height = fm.height() + 2;
    const int top = std::max(0, qFloor(textRect.top()) - height);
    const QRect place(box.center().x() - width / 2 + 1, top, width, height);
    if (ruby_->geometry() != place) ruby_->setGeometry(place);
    if (ruby_->isHidden()) ruby_->show();
}

void FitLabel::fit()
{
    fittedText_ = text();
    fittedSize_ = size();
    const QRect box = contentsRect().adjusted(4, 2, -4, -2);
    if (box.width() <= 0 || box.height() <= 0) return;
    const QStringList words = text().simplified().split(u' ', Qt::SkipEmptyParts);
    // Whether the text fits the box, kept to its own lines or wrapped, measured with `fm`
    // in a box `scale` times as large.
    auto fits = [&](const QFontMetricsF& fm, qreal scale, bool wrap) {
        const qreal width = box.width() * scale;
        const int flags = Qt::AlignCenter | (wrap ? Qt::TextWordWrap : 0);
        const QRectF need = fm.boundingRect(QRectF(0, 0, wrap ? width : 1e6, 1e6), flags, text());
        // The label lays out wrapped lines a little looser than the metrics say: keep room.
        const qreal height = wrap ? need.height() * 7 / 6 : need.height();
        if (height > box.height() * scale || need.width() > width) return false;
        // Wrapping breaks between words or, for Japanese, between characters; a latin word
        // wider than the box would be cut, so it does not fit.
        if (wrap)
            for (const QString& word : words)
                if (word.at(0).unicode() < 0x2e80 && fm.horizontalAdvance(word) > width) return false;
        return true;
    };
    // Unhinted text grows in proportion to its pixel size, so one font, the largest, measures
    // every size: text at `px` fits the box when it fits at the largest size in a box
    // maxPx / px times as large. (Every size tried for real would load a font of its own,
    // which costs far more than the measuring.)
    const QFontMetricsF largestMetrics(fontAt(maxPx_));
    auto largestWrapped = [&] {
        int lo = minPx_, hi = maxPx_, best = 0;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (fits(largestMetrics, qreal(maxPx_) / mid, true)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        return best;
    };
    // Kept to its own lines, the text's size at the largest pixel size says at once how far
    // it must shrink.
    auto largestUnwrapped = [&] {
        const QRectF natural = largestMetrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignCenter, text());
        auto limit = [&](int room, qreal need) { return need > 0 ? int(room * maxPx_ / need) : maxPx_; };
        const int px = std::min({maxPx_, limit(box.width(), natural.width()), limit(box.height(), natural.height())});
        return px >= minPx_ ? px : 0;
    };
    // A word reads best unbroken: shrink it on its own lines as long as it stays fairly
    // large, and only then let it wrap.
    // A label set not to wrap (a time, "2:" over "58" is no time) only shrinks.
    int best = largestUnwrapped();
    bool wrap = false;
    if (!wordWrap()) {
        best = std::max(best, minPx_);
    } else if (best < std::max(minPx_, maxPx_ * 2 / 5)) {
        if (const int wrapped = largestWrapped(); wrapped > best) {
            best = wrapped;
            wrap = true;
        }
        best = std::max(best, minPx_);
    }
    // Rounding makes the proportion a little off: check a smaller size chosen with its own
    // font, which the label needs for painting anyway. (The largest size, unwrapped, was
    // measured as it is.)
    if (best != maxPx_ || wrap)
        while (best > minPx_ && !fits(QFontMetricsF(fontAt(best)), 1, wrap)) --best;
    // Another size goes in the label's own style sheet: it wins over the style classes'
    // sizes, which still give everything else (colour, weight). The class's own size needs
    // none (setting a sheet costs the widget a new polish).
    if (styleSheet().isEmpty()) classPx_ = font().pixelSize();
    fittedPx_ = best;
    const QString sheet = best == classPx_ ? QString() : QStringLiteral("font-size: %1px;").arg(best);
    if (sheet != styleSheet()) setStyleSheet(sheet);
}

} // namespace ui
