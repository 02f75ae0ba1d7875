#include "Widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QGraphicsEffect>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTimer>
#include <QValidator>
#include <QtMath>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "Characters.h"
#include "KeyboardTrap.h"
#include "PaintMemo.h"
#include "Phrases.h"
#include "Style.h"

namespace ui {

// ---------------------------------------------------------------- Button

Button::Button(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
}

void Button::keyPressEvent(QKeyEvent* event)
{
    // At once, as a tap does: a delayed click would run on a timer of its own, apart from
    // the engine's clock that all other input keeps to.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void Button::setCaptionFitted(int minPixelSize)
{
    fitMinPx_ = minPixelSize;
    setProperty("fittedCaption", minPixelSize > 0);
    fitted_ = {};
    if (isVisible()) {
        style()->unpolish(this);
        style()->polish(this);
    }
    update();
}

QSize Button::minimumSizeHint() const
{
    QSize hint = QPushButton::minimumSizeHint();
    // A fitted caption takes the width the layout gives it.
    if (fitMinPx_ > 0) hint.setWidth(std::min(hint.width(), 48));
    return hint;
}

void Button::paintFitted()
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // Fitted captions come from elsewhere with their ampersands doubled (text, not a
    // shortcut): drawn as they read.
    const QString caption = QString(option.text).replace(QLatin1String("&&"), QLatin1String("&"));
    const QRect box = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // Two lines sit closer than the font's own spacing, which is made for paragraphs.
    constexpr qreal kLeading = 1.25;
    if (option.text != fitted_.text || size() != fitted_.size) {
        const int classPx = font().pixelSize() > 0 ? font().pixelSize() : 16;
        fitted_ = Fit{option.text, size(), classPx, false, 0};
        auto fontAt = [this](int px) {
            QFont f = font();
            f.setPixelSize(px);
            return f;
        };
        auto width = [](const QFont& f, const QString& text) { return QFontMetricsF(f).horizontalAdvance(text); };
        // On one line: the size the width allows, from the class size's measure (text
        // grows in proportion to its size), checked at that size.
        const qreal natural = width(font(), caption);
        int oneLine = natural > box.width() ? int(classPx * box.width() / natural) : classPx;
        while (oneLine > fitMinPx_ && width(fontAt(oneLine), caption) > box.width()) --oneLine;
        fitted_.px = oneLine;
        if (oneLine < classPx * 3 / 4) {
            // Too small to read well: two lines, broken where a line may break nearest the
            // middle, if that gives a larger size.
            QTextBoundaryFinder finder(QTextBoundaryFinder::Line, caption);
            qreal bestSpread = 1e9;
            for (qsizetype at = finder.toNextBoundary(); at > 0 && at < caption.size(); at = finder.toNextBoundary()) {
                const qreal spread = std::abs(width(font(), caption.left(at)) - width(font(), caption.mid(at)));
                if (spread < bestSpread) {
                    bestSpread = spread;
                    fitted_.breakAt = int(at);
                }
            }
            if (fitted_.breakAt > 0) {
                const QString first = caption.left(fitted_.breakAt).trimmed(), second = caption.mid(fitted_.breakAt).trimmed();
                for (int px = classPx; px > oneLine; --px) {
                    const QFont f = fontAt(px);
                    if (2 * px * kLeading <= box.height() + 1 && std::max(width(f, first), width(f, second)) <= box.width()) {
                        fitted_.px = px;
                        fitted_.wrap = true;
                        break;
                    }
                }
            }
        }
        fitted_.px = std::max(fitted_.px, fitMinPx_);
    }
    option.text.clear();
    QPainter p(this);
    p.setFont(font());
    style()->drawControl(QStyle::CE_PushButton, &option, &p, this);
    QFont f = font();
    f.setPixelSize(fitted_.px);
    p.setFont(f);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    if (!fitted_.wrap) {
        p.drawText(box, Qt::AlignCenter, caption);
        return;
    }
    const qreal line = fitted_.px * kLeading;
    const qreal top = box.center().y() + 0.5 - line;
    p.drawText(QRectF(box.left(), top, box.width(), line), Qt::AlignCenter, caption.left(fitted_.breakAt).trimmed());
    p.drawText(QRectF(box.left(), top + line, box.width(), line), Qt::AlignCenter, caption.mid(fitted_.breakAt).trimmed());
}

void Button::paintEvent(QPaintEvent* event)
{
    if (fitMinPx_ > 0) {
        paintFitted();
        return;
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    // A button with an icon draws itself: the key does not hold the icon.
    if (!pictureShared_ || !option.icon.isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    const qreal dpr = devicePixelRatioF();
    // Everything the style sheet and the style draw it from: its rules pick a button by its
    // role and its state. The button keeps the picture it drew last, for that look.
    const PaintMemo::Key look{&staticMetaObject, property("role").toString(), option.text, font(), size(),
                              quint64(uint(option.state)) | quint64(uint(option.features)) << 32 | quint64(layoutDirection()) << 40 |
                                  quint64(qRound(dpr * 64)) << 44};
    if (!picture_.isNull() && look == look_) {
        QPainter(this).drawPixmap(0, 0, picture_);
        return;
    }
    const QString key = QStringLiteral("%1|%2|%3x%4@%5|%6|%7|%8|%9")
                            .arg(property("role").toString(), option.text)
                            .arg(width())
                            .arg(height())
                            .arg(dpr)
                            .arg(uint(option.state))
                            .arg(uint(option.features))
                            .arg(font().key())
                            .arg(int(layoutDirection()));
    static QHash<QString, QPixmap> pictures;
    auto it = pictures.constFind(key);
    if (it == pictures.constEnd()) {
        QPixmap picture((QSizeF(size()) * dpr).toSize());
        picture.setDevicePixelRatio(dpr);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        // As a painter on the widget starts out.
        p.setFont(font());
        p.setPen(palette().color(foregroundRole()));
        p.setBrush(palette().brush(backgroundRole()));
        style()->drawControl(QStyle::CE_PushButton, &option, &p, this);
        p.end();
        if (pictures.size() >= 64) pictures.clear();
        it = pictures.insert(key, picture);
    }
    look_ = look;
    picture_ = *it;
    QPainter(this).drawPixmap(0, 0, picture_);
}

// ---------------------------------------------------------------- Panel

void Panel::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    // The style sheet picks a panel by its name and its properties (a row's role, a wolf's
    // row) and its state.
    if (!properties_) {
        QString all;
        for (const QByteArray& name : dynamicPropertyNames())
            all += QLatin1Char('|') + QLatin1String(name) + QLatin1Char('=') + property(name).toString();
        properties_ = all;
    }
    const PaintMemo::Key key{&staticMetaObject, objectName() + *properties_, {}, font(), size(),
                             quint64(uint(option.state)) | quint64(layoutDirection()) << 32};
    PaintMemo::paint(this, event, key, [&] {
        QPainter p(this);
        this->style()->drawPrimitive(QStyle::PE_Widget, &option, &p, this);
    });
}

bool Panel::event(QEvent* event)
{
    if (event->type() == QEvent::DynamicPropertyChange) properties_.reset();
    return QWidget::event(event);
}

// ---------------------------------------------------------------- Toggle

namespace {
constexpr int kTrackW = 60;
constexpr int kTrackH = 34;
constexpr int kPad = 4;
constexpr int kMinH = 56;
} // namespace

Toggle::Toggle(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    setText(caption);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(caption);
}

QRect Toggle::knobTrack() const { return QRect(width() - kPad - kTrackW, (height() - kTrackH) / 2, kTrackW, kTrackH); }

QRect Toggle::textRect(int w) const { return QRect(kPad, 0, std::max(40, w - kTrackW - 3 * kPad), 10000); }

int Toggle::heightForWidth(int w) const
{
    const QRect box = textRect(w);
    const QRect bound = QFontMetrics(font()).boundingRect(box, Qt::TextWordWrap, phrased(text(), QFontMetricsF(font()), box.width()));
    return std::max(kMinH, bound.height() + 20);
}

QSize Toggle::sizeHint() const { return QSize(360, heightForWidth(360)); }
QSize Toggle::minimumSizeHint() const { return QSize(kTrackW + 3 * kPad + 80, kMinH); }

void Toggle::checkStateSet()
{
    knob_ = isChecked() ? 1 : 0;
    update();
}

void Toggle::nextCheckState()
{
    QAbstractButton::nextCheckState();
    // Slide the knob over a short moment; the state itself changes at once.
    auto* anim = new QVariantAnimation(this);
    anim->setStartValue(knob_);
    anim->setEndValue(isChecked() ? 1.0 : 0.0);
    anim->setDuration(140);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        knob_ = v.toReal();
        update();
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void Toggle::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange) update();
    QAbstractButton::changeEvent(event);
}

void Toggle::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void Toggle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QStyleOption opt;
    opt.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);

    const QColor text = palette().color(QPalette::WindowText);
    p.setPen(isEnabled() ? text : colors::muted);
    p.setFont(font());
    QRect tr = textRect(width());
    tr.setHeight(height());
    p.drawText(tr, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, phrased(this->text(), QFontMetricsF(font()), tr.width()));

    const QRect track = knobTrack();
    QColor on = colors::accent, off(0xcf, 0xc6, 0xdb);
    QColor fill(int(off.red() + (on.red() - off.red()) * knob_), int(off.green() + (on.green() - off.green()) * knob_),
                int(off.blue() + (on.blue() - off.blue()) * knob_));
    if (!isEnabled()) fill.setAlpha(110);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(track, kTrackH / 2.0, kTrackH / 2.0);
    const int d = kTrackH - 8;
    const qreal x = track.left() + 4 + (track.width() - 8 - d) * knob_;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 4, d, d));
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colors::accent, 3));
        p.drawRoundedRect(rect().adjusted(2, 2, -2, -2), 14, 14);
    }
}

// ---------------------------------------------------------------- Text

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

// ---------------------------------------------------------------- FitLabel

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
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = text().split(spaces, Qt::SkipEmptyParts);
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

// ---------------------------------------------------------------- Image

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

namespace {

// Qt's raster engine spreads any fill of more than about a hundred rows, or any picture drawn
// under a clip of several rectangles, over its global pool of threads: every repaint of a
// large panel woke a dozen threads, for work that is cheaper on this one. So large panels
// copy their picture one rectangle of the repainted region at a time (a plain copy) and lay
// their colour in bands of fewer rows.
constexpr int kBandDeviceRows = 64;

void drawPictureIn(QPainter& p, const QRegion& region, const QPixmap& picture)
{
    for (const QRect& r : region) {
        p.setClipRect(r);
        p.drawPixmap(0, 0, picture);
    }
    p.setClipping(false);
}

void fillInBands(QPainter& p, const QRegion& region, const QColor& color)
{
    const int band = std::max(1, int(kBandDeviceRows / std::max(1.0, p.device()->devicePixelRatioF())));
    for (const QRect& r : region)
        for (int y = r.top(); y <= r.bottom(); y += band)
            p.fillRect(QRect(r.left(), y, r.width(), std::min(band, r.bottom() + 1 - y)), color);
}

} // namespace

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
    if (!picture_.isNull()) drawPictureIn(p, event->region(), fitted());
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

// ---------------------------------------------------------------- ModalLayer

ModalLayer::ModalLayer(QWidget* parent) : Image(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoMousePropagation);
    new KeyboardTrap(this); // and it gives the focus back when the layer hides
}

bool ModalLayer::focusNextPrevChild(bool next)
{
    // Tab cycles through this layer's own controls only.
    QList<QWidget*> chain;
    for (QWidget* w : findChildren<QWidget*>())
        if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) chain.append(w);
    if (chain.isEmpty()) return false;
    const int at = chain.indexOf(QApplication::focusWidget());
    const int n = int(chain.size());
    const int to = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : -1) + n) % n;
    chain[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void ModalLayer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && cancel_ && cancel_->isEnabled()) {
        cancel_->click();
        return;
    }
    Image::keyPressEvent(event);
}

void ModalLayer::hideEvent(QHideEvent* event)
{
    Image::hideEvent(event);
    thaw();
    QAccessibleEvent ended(this, QAccessible::DialogEnd);
    QAccessible::updateAccessibility(&ended);
}

void ModalLayer::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ModalLayer::freezeBelow()
{
    QWidget* top = window();
    if (!isVisible() || !top) return;
    freezing_ = true; // this layer draws nothing into its own picture
    below_ = top->grab(QRect(mapTo(top, QPoint(0, 0)), size()));
    freezing_ = false;
    if (below_.isNull()) return;
    // Opaque: Qt then paints nothing below it. It leaves out what an opaque widget covers
    // only among that widget's siblings, though: the panels holding this layer, which it
    // covers whole, are marked opaque too, or the backdrop behind them would still be
    // painted under every step of the fade.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    for (QWidget* w = parentWidget(); w && w != top; w = w->parentWidget()) {
        if (!QRect(mapTo(w, QPoint(0, 0)), size()).contains(w->rect())) break;
        if (w->testAttribute(Qt::WA_OpaquePaintEvent)) continue;
        w->setAttribute(Qt::WA_OpaquePaintEvent, true);
        covered_.append(w);
    }
}

void ModalLayer::thaw()
{
    if (below_.isNull()) return;
    below_ = QPixmap();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    for (QWidget* w : std::as_const(covered_))
        if (w) w->setAttribute(Qt::WA_OpaquePaintEvent, false);
    covered_.clear();
}

void ModalLayer::resizeEvent(QResizeEvent* event)
{
    thaw(); // the picture no longer fits: below paints itself again
    Image::resizeEvent(event);
}

void ModalLayer::paintEvent(QPaintEvent* event)
{
    if (freezing_) return;
    if (below_.isNull()) {
        Image::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    drawPictureIn(p, event->region(), below_);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (color().alpha() > 0) fillInBands(p, event->region(), color());
}

void ModalLayer::showEvent(QShowEvent* event)
{
    Image::showEvent(event);
    raise();
    // Announced as a dialog, by its question, before its button takes the focus.
    QAccessibleEvent started(this, QAccessible::DialogStart);
    QAccessible::updateAccessibility(&started);
    if (default_)
        default_->setFocus(Qt::OtherFocusReason);
    else
        focusNextPrevChild(true);
}

// ---------------------------------------------------------------- Glyph

Glyph::Glyph(Kind kind, int size, QWidget* parent) : QWidget(parent), kind_(kind)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Glyph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = width();
    Kind kind = kind_;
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
        body.cubicTo(s * 0.12, s * 0.58, s * 0.88, s * 0.58, s * 0.88, s * 0.94);
        body.closeSubpath();
        p.drawPath(body);
        return;
    }
    if (kind == Kind::Moon) {
        QPainterPath disc;
        disc.addEllipse(QRectF(s * 0.12, s * 0.12, s * 0.76, s * 0.76));
        QPainterPath bite;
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
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 200 * 16, 140 * 16);
    for (int i = -1; i <= 1; ++i) {
        const qreal a = qDegreesToRadians(270.0 + i * 38.0);
        const QPointF from(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
        const QPointF to(c.x() + r * 1.45 * std::cos(a), c.y() - r * 1.45 * std::sin(a));
        p.drawLine(from, to);
    }
}

// ---------------------------------------------------------------- AdaptiveRow

AdaptiveRow::AdaptiveRow(QWidget* parent, int spacing) : QWidget(parent), box_(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    box_->setContentsMargins(0, 0, 0, 0);
    box_->setSpacing(spacing);
}

namespace {

// The texts of a part: the part itself, or the texts it holds (a word under its reading).
QList<Text*> textsOf(QWidget* part)
{
    if (auto* text = qobject_cast<Text*>(part)) return {text};
    return part ? part->findChildren<Text*>(Qt::FindDirectChildrenOnly) : QList<Text*>();
}

} // namespace

void AdaptiveRow::addPart(QWidget* part, int stretch)
{
    box_->addWidget(part, stretch);
    for (Text* text : textsOf(part)) {
        ownMinimum_.insert(text, text->minimumWidth());
        // Arranged at once for new names rather than at the layout request that follows: a
        // screen laid out ahead out of sight would otherwise be arranged only after that
        // layout, and laid out all over again as it shows.
        connect(text, &Text::partsChanged, this, &AdaptiveRow::arrange);
    }
}
void AdaptiveRow::addPart(QLayout* part, int stretch) { box_->addLayout(part, stretch); }

int AdaptiveRow::sideBySideWidth(int item) const
{
    QLayoutItem* part = box_->itemAt(item);
    int w = part->minimumSize().width();
    for (Text* text : textsOf(part->widget()))
        if (ownMinimum_.contains(text)) w = std::max(w, text->wholeWidth());
    return w;
}

int AdaptiveRow::sideBySideWidth() const
{
    int w = 0;
    for (int i = 0; i < box_->count(); ++i) w += sideBySideWidth(i);
    return w + box_->spacing() * std::max(0, box_->count() - 1);
}

QSize AdaptiveRow::minimumSizeHint() const
{
    // Narrow enough for the stacked arrangement; tall enough for the current one.
    int w = 0;
    for (int i = 0; i < box_->count(); ++i) {
        QLayoutItem* part = box_->itemAt(i);
        const auto own = ownMinimum_.constFind(qobject_cast<Text*>(part->widget()));
        w = std::max(w, own != ownMinimum_.constEnd() ? *own : part->minimumSize().width());
    }
    return QSize(w, box_->minimumSize().height());
}

void AdaptiveRow::arrange()
{
    const bool sideBySide = width() >= sideBySideWidth();
    const auto direction = sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Side by side, a text part is kept as wide as its widest name (the layout would
    // otherwise take the room it lacks from every part alike); stacked, it has the row.
    for (int i = 0; i < box_->count(); ++i)
        for (Text* text : textsOf(box_->itemAt(i)->widget()))
            if (const auto own = ownMinimum_.constFind(text); own != ownMinimum_.constEnd())
                text->setMinimumWidth(sideBySide ? std::max(*own, text->wholeWidth()) : *own);
    if (box_->direction() != direction) {
        box_->setDirection(direction);
        updateGeometry();
    }
}

void AdaptiveRow::resizeEvent(QResizeEvent* event)
{
    arrange();
    QWidget::resizeEvent(event);
}

bool AdaptiveRow::event(QEvent* event)
{
    // A part's new text (a list row filled anew) may need the other arrangement.
    if (event->type() == QEvent::LayoutRequest) arrange();
    return QWidget::event(event);
}

// ---------------------------------------------------------------- HeadingBar

namespace {
constexpr int kHeadingGap = 8;
}

HeadingBar::HeadingBar(FitLabel* title, QWidget* left, QWidget* right, QWidget* parent)
    : QWidget(parent), title_(title), left_(left), right_(right)
{
    for (QWidget* w : {static_cast<QWidget*>(title), left, right})
        if (w) w->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize HeadingBar::sizeHint() const
{
    int h = std::max(52, title_->minimumHeight());
    for (QWidget* w : {left_.data(), right_.data()})
        if (w) h = std::max(h, w->sizeHint().height());
    return QSize(300, h);
}

QSize HeadingBar::minimumSizeHint() const { return QSize(120, sizeHint().height()); }

bool HeadingBar::event(QEvent* event)
{
    // A side control's caption changed (the sound switch): its width may have too.
    if (event->type() == QEvent::LayoutRequest) place();
    return QWidget::event(event);
}

void HeadingBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void HeadingBar::place()
{
    const int w = width(), h = height();
    auto put = [&](QWidget* side, bool atLeft) {
        if (!side) return 0;
        const QSize hint = side->sizeHint();
        const int sw = std::min(hint.width(), w / 3);
        const int sh = std::min(hint.height(), h);
        side->setGeometry(atLeft ? 0 : w - sw, (h - sh) / 2, sw, sh);
        return sw;
    };
    const int l = put(left_, true), r = put(right_, false);
    QFont full = title_->font();
    full.setPixelSize(title_->maxPixelSize());
    const int natural = QFontMetrics(full).horizontalAdvance(title_->text()) + 12;
    const int side = std::max(l, r) + kHeadingGap;
    QRect box(side, 0, w - 2 * side, h);
    if (natural > box.width()) box = QRect(l ? l + kHeadingGap : 0, 0, w - (l ? l + kHeadingGap : 0) - (r ? r + kHeadingGap : 0), h);
    title_->setGeometry(box);
}

// ---------------------------------------------------------------- Dial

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

const QPixmap& Dial::face()
{
    // The face's gradient and the track are drawn once per size: a gradient filled on each
    // repaint (the number changes every second) is spread by Qt over a pool of threads.
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (!face_.isNull() && face_.size() == pixels && face_.devicePixelRatio() == dpr) return face_;
    face_ = QPixmap(pixels);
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
    drawPictureIn(p, event->region(), face());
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

// ---------------------------------------------------------------- NameField

void setIdle(QAbstractButton* button, bool idle)
{
    if (!button || isIdle(button) == idle) return;
    button->setProperty("idle", idle);
    // The style sheet picks the look by the property: it is read again only on a re-polish.
    button->style()->unpolish(button);
    button->style()->polish(button);
    button->update();
}

bool isIdle(const QAbstractButton* button) { return button && button->property("idle").toBool(); }

void updateText(QLabel* label, const QString& text)
{
    if (label) label->setText(text); // QLabel returns at once for the text it shows
}

void updateText(QLabel* label, const TextParts& parts)
{
    if (auto* text = qobject_cast<Text*>(label)) text->setParts(parts);
    else updateText(label, joined(parts));
}

int characterCount(const QString& text) { return int(characterBoundaries(text).size() - 1); }

namespace {

// A name's storage is bounded too: a character may be a long joined emoji, but not hundreds
// of stacked marks.
constexpr int kUnitsPerCharacter = 32;

// Without the halves of a surrogate pair that lack their other half: such a unit is no
// character and shows as a replacement mark.
QString wholeCodePoints(const QString& text)
{
    if (QStringView(text).isValidUtf16()) return text;
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kept.append(c);
            kept.append(text.at(++i));
        } else if (!c.isSurrogate()) {
            kept.append(c);
        }
    }
    return kept;
}

// Keeps every edit of the field (a key, a paste, a drop) within the limit: of what the edit
// inserted, only the whole characters that fit stay.
class CharacterLimit : public QValidator {
public:
    explicit CharacterLimit(NameField* field) : QValidator(field), field_(field)
    {
        connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { held_ = text; });
    }

    State validate(QString& input, int& pos) const override
    {
        if (QStringView(input).isValidUtf16() && field_->fittingLength(QString(), input, QString()) == input.size()) return Acceptable;
        // An edit leaves the cursor after what it inserted; what follows the cursor is what
        // followed the edit before, and what comes first starts as the field did.
        const qsizetype afterLength = input.size() - pos;
        if (pos < 0 || afterLength < 0 || afterLength > held_.size() || held_.right(afterLength) != input.mid(pos)) return Invalid;
        const qsizetype headRoom = std::min<qsizetype>(pos, held_.size() - afterLength);
        qsizetype common = 0;
        while (common < headRoom && held_.at(common) == input.at(common)) ++common;
        const QString before = input.left(common);
        const QString inserted = wholeCodePoints(input.mid(common, pos - common));
        const QString after = input.mid(pos);
        const QString kept = inserted.left(field_->fittingLength(before, inserted, after));
        const QString result = before + kept + after;
        if (!QStringView(result).isValidUtf16() || field_->fittingLength(QString(), result, QString()) != result.size()) return Invalid;
        input = result;
        pos = int(before.size() + kept.size());
        return Acceptable;
    }

private:
    NameField* field_;
    QString held_; // the field's text before the edit being checked
};

// A placeholder wider than a narrow field ends in "…" rather than in half a character;
// its text stays whole for whoever reads it.
class PlaceholderLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // A list of names shown again paints each from what its painting left before.
        static const char kind = 0;
        const QColor colour = palette().color(foregroundRole());
        const PaintMemo::Key key{&kind, {}, text(), font(), size(),
                                 quint64(colour.rgba()) | quint64(uint(alignment())) << 32 | quint64(isEnabled()) << 48};
        PaintMemo::paint(this, event, key, [&] { paintText(event); });
    }

private:
    void paintText(QPaintEvent* event)
    {
        const QFontMetrics metrics(font());
        const QRect box = contentsRect();
        if (metrics.horizontalAdvance(text()) <= box.width()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(box, int(alignment()), metrics.elidedText(text(), Qt::ElideRight, box.width()));
    }
};

// The commit a field has just received from its own composition as the focus leaves it,
// for the field the focus goes to; kept for the present turn of the event loop only.
struct CommitHandover {
    QPointer<NameField> from;
    QString commit;
};
CommitHandover& commitHandover()
{
    static CommitHandover handover;
    return handover;
}

// How long after the focus has come the input method's second copy of a commit is looked
// for: it comes over the input method's connection within milliseconds; a player's own
// input (a suggestion tapped on a phone's keyboard) takes longer than this.
constexpr qint64 kRepeatWindowMs = 1000;

// The composition's formatting ranges widened to whole characters: a range that starts or
// ends inside one is shaped in pieces, and half an emoji is drawn as a box.
QList<QInputMethodEvent::Attribute> wholeCharacterFormats(const QString& preedit, QList<QInputMethodEvent::Attribute> attributes,
                                                          bool* changed)
{
    const QList<qsizetype> bounds = characterBoundaries(preedit);
    for (QInputMethodEvent::Attribute& a : attributes) {
        if (a.type != QInputMethodEvent::TextFormat) continue;
        const qsizetype start = std::clamp<qsizetype>(a.start, 0, preedit.size());
        const qsizetype end = std::clamp<qsizetype>(qsizetype(a.start) + a.length, start, preedit.size());
        const qsizetype wholeStart = *(std::upper_bound(bounds.begin(), bounds.end(), start) - 1);
        const qsizetype wholeEnd = *std::lower_bound(bounds.begin(), bounds.end(), end);
        if (wholeStart != a.start || wholeEnd - wholeStart != a.length) {
            a.start = int(wholeStart);
            a.length = int(wholeEnd - wholeStart);
            *changed = true;
        }
    }
    return attributes;
}

} // namespace

QMenu* NameField::editMenu()
{
    QMenu* menu = createStandardContextMenu();
    // Known by Qt's own (untranslated) captions, mnemonics aside.
    static const std::pair<QLatin1StringView, const char16_t*> names[] = {
        {QLatin1StringView("Undo"), u"元に戻す"},         {QLatin1StringView("Redo"), u"やり直す"},
        {QLatin1StringView("Cut"), u"切り取り"},          {QLatin1StringView("Copy"), u"コピー"},
        {QLatin1StringView("Paste"), u"貼り付け"},        {QLatin1StringView("Delete"), u"削除"},
        {QLatin1StringView("Select All"), u"すべて選択"},
    };
    for (QAction* action : menu->actions()) {
        const QString text = action->text();
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        const QString caption = QString(text.left(tab < 0 ? text.size() : tab)).remove(QLatin1Char('&'));
        for (const auto& [english, japanese] : names)
            if (caption == english) {
                // The shortcut after the tab stays as Qt wrote it (Ctrl+Z).
                action->setText(QString::fromUtf16(japanese) + (tab < 0 ? QString() : text.mid(tab)));
            }
    }
    return menu;
}

void NameField::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = editMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

NameField::NameField(QWidget* parent) : QLineEdit(parent), placeholder_(new PlaceholderLabel(this)), counter_(new QLabel(this))
{
    placeholder_->setObjectName(QStringLiteral("Placeholder"));
    placeholder_->setProperty("role", "placeholder");
    placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeholder_->setTextFormat(Qt::PlainText);
    // Drawn from the top of its box, so its baseline can be put on the field's own.
    placeholder_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    counter_->setObjectName(QStringLiteral("Counter"));
    counter_->setProperty("role", "counter");
    counter_->setAttribute(Qt::WA_TransparentForMouseEvents);
    counter_->setTextFormat(Qt::PlainText);
    counter_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    counter_->hide();
    setValidator(new CharacterLimit(this));
    connect(this, &QLineEdit::textChanged, this, [this] {
        // A name the program fills in shows from its start, as one left by the player does.
        if (!hasFocus()) setCursorPosition(0);
        updateState();
    });
    connect(this, &QLineEdit::returnPressed, this, [this] { moveOnReturn(); });
    updateState();
}

void NameField::moveOnReturn()
{
    if (!next_ || !next_->isVisible() || !next_->isEnabled()) {
        focusNextChild();
        return;
    }
    if (QScrollArea* list = listHolding(next_)) list->ensureWidgetVisible(next_);
    next_->setFocus(Qt::TabFocusReason);
}

void NameField::setMaxCharacters(int count)
{
    maxCharacters_ = count;
    updateState();
}

int NameField::heldCharacters() const
{
    QString held = text();
    held.insert(std::clamp(cursorPosition(), 0, int(held.size())), preedit_);
    return characterCount(held);
}

int NameField::fittingLength(const QString& before, const QString& insert, const QString& after) const
{
    const int maxUnits = maxCharacters_ * kUnitsPerCharacter;
    auto fits = [&](qsizetype n) {
        const QString text = before + insert.left(n) + after;
        return text.size() <= maxUnits && characterCount(text) <= maxCharacters_;
    };
    if (fits(insert.size())) return int(insert.size());
    // The places where the insert may end: between two of its whole characters, as they
    // join with what comes before (a mark or a joiner at its start belongs to that).
    const QString head = before + insert;
    QList<qsizetype> ends{0};
    for (qsizetype at : characterBoundaries(head))
        if (at > before.size()) ends.append(at - before.size());
    // A longer prefix never holds fewer characters: the longest that fits, by halves.
    qsizetype lo = 0, hi = ends.size() - 1;
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (fits(ends[mid]))
            lo = mid;
        else
            hi = mid - 1;
    }
    return int(ends[lo]);
}

void NameField::inputMethodEvent(QInputMethodEvent* event)
{
    if (!repeatOf_.isEmpty()) {
        // The input method's second copy of the commit the last field received as the focus
        // left it: this field composed nothing, and the copy is all the event holds.
        if (preedit_.isEmpty() && event->preeditString().isEmpty() && event->replacementLength() == 0 &&
            event->commitString() == repeatOf_ && repeatClock_.elapsed() < kRepeatWindowMs) {
            repeatOf_.clear();
            event->accept();
            return;
        }
        // Input of the field's own ends the watch; an empty composition (the input method
        // hiding the one it left behind) does not.
        if (!event->commitString().isEmpty() || !event->preeditString().isEmpty()) repeatOf_.clear();
    }
    const bool endsComposition = !preedit_.isEmpty() && !event->commitString().isEmpty();
    // Where the commit and the composition go: input replaces the selection, and the event
    // may replace some text around the cursor first.
    QString base = text();
    qsizetype cursor = cursorPosition();
    const bool input = !event->commitString().isEmpty() || event->preeditString() != preedit_ || event->replacementLength() > 0;
    if (input && hasSelectedText()) {
        cursor = selectionStart();
        base.remove(cursor, selectedText().size());
    }
    cursor = std::clamp<qsizetype>(cursor + event->replacementStart(), 0, base.size());
    base.remove(cursor, event->replacementLength());
    const QString before = base.left(cursor);
    const QString after = base.mid(cursor);

    const QString commit = wholeCodePoints(event->commitString());
    const QString kept = commit.left(fittingLength(before, commit, after));
    const QString preedit = event->preeditString();
    const int fitting = fittingLength(before + kept, preedit, after);

    bool changed = false;
    QList<QInputMethodEvent::Attribute> attributes = wholeCharacterFormats(preedit, event->attributes(), &changed);
    if (fitting < preedit.size()) {
        // What the limit will not keep, struck out in the warning colour while still composed.
        QTextCharFormat over;
        over.setForeground(colors::wolf);
        over.setFontStrikeOut(true);
        attributes.append(QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, fitting, int(preedit.size()) - fitting, over));
        changed = true;
    }
    if (kept != event->commitString() || changed) {
        QInputMethodEvent limited(preedit, attributes);
        limited.setCommitString(kept, event->replacementStart(), event->replacementLength());
        QLineEdit::inputMethodEvent(&limited);
        event->setAccepted(limited.isAccepted());
    } else {
        QLineEdit::inputMethodEvent(event);
    }
    preedit_ = preedit;
    if (endsComposition) {
        justCommitted_ = event->commitString();
        QTimer::singleShot(0, this, [this] { justCommitted_.clear(); });
    }
    updateState();
}

void NameField::updateState()
{
    // A plain line edit hides its placeholder while something is composed, not only once
    // text is committed: the composition is drawn where the placeholder sits.
    placeholder_->setVisible(text().isEmpty() && preedit_.isEmpty());
    const int held = heldCharacters();
    counter_->setText(QStringLiteral("%1/%2").arg(held).arg(maxCharacters_));
    const bool over = held > maxCharacters_;
    if (counter_->property("over").toBool() != over) {
        counter_->setProperty("over", over);
        counter_->style()->unpolish(counter_);
        counter_->style()->polish(counter_);
    }
    const bool counter = counterShown();
    if (counter != counter_->isVisibleTo(this)) {
        counter_->setVisible(counter);
        placeLabels();
    }
}

bool NameField::counterShown() const { return hasFocus() || !preedit_.isEmpty(); }

void NameField::placeLabels()
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QRect frame = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    // The counter keeps the right end of the field; the text never runs under it.
    const QFontMetrics counterMetrics(counter_->font());
    const int counterWidth = counterMetrics.horizontalAdvance(QStringLiteral("00/00")) + 6;
    counter_->setGeometry(frame.right() - counterWidth + 1, frame.top(), counterWidth, frame.height());
    // Without the counter (the field not being typed in) the text may use its room: on a
    // narrow screen that is where the end of a long name goes.
    const int rightMargin = counterShown() ? counterWidth + 4 : 0;
    if (textMargins().right() != rightMargin) setTextMargins(0, 0, rightMargin, 0);
    // The placeholder's text starts where the field would draw the same text and stands on
    // the same baseline.
    const QRect contents = textRect();
    const int baseline = textBaseline(placeholder_->text());
    // The label draws its line from the top of its box, the baseline as far down as the
    // tallest of the line's fonts reaches up.
    QTextLayout line(placeholder_->text().isEmpty() ? QStringLiteral(" ") : placeholder_->text(), placeholder_->font());
    line.beginLayout();
    const QTextLine first = line.createLine();
    line.endLayout();
    const int ascent = qRound(first.ascent());
    placeholder_->setGeometry(contents.left() + 2, baseline - ascent, contents.right() - contents.left() - 1, qCeil(first.height()) + 1);
}

QRect NameField::textRect() const
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    return style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).marginsRemoved(textMargins());
}

// A line edit centres a line as tall as its font or as the text's own fonts, if a fallback
// font is taller (kana and kanji in a Latin font are).
int NameField::textBaseline(const QString& line) const
{
    const QRect contents = textRect();
    const QFontMetrics metrics(font());
    const int lineHeight = std::max(metrics.boundingRect(line).height(), metrics.height());
    return contents.top() + (contents.height() - lineHeight + 1) / 2 + metrics.ascent();
}

// A name wider than the field, while it is not typed in, ends in "…" rather than in half a
// character, as the placeholder does. A line edit indents its text by two pixels each side.
bool NameField::showsShortened() const
{
    if (hasFocus() || !preedit_.isEmpty() || text().isEmpty() || echoMode() != QLineEdit::Normal) return false;
    return QFontMetrics(font()).horizontalAdvance(text()) > textRect().width() - 4;
}

void NameField::paintEvent(QPaintEvent* event)
{
    if (hasFocus() || !preedit_.isEmpty() || hasSelectedText()) {
        paintField(event);
        return;
    }
    // Not typed in, a field shows its frame and its text from the start (the fields of a list
    // of names all alike while empty): painted as it was before over the same pixels, it is
    // put back as that painting left it.
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const PaintMemo::Key key{&staticMetaObject, objectName() + QLatin1Char('|') + placeholderText() + QLatin1Char('|') + QString::number(textMargins().right()), text(), font(), size(),
                             quint64(uint(opt.state)) | quint64(uint(cursorPosition())) << 32 | quint64(int(echoMode())) << 48 |
                                 quint64(uint(alignment()) & 0xff) << 56};
    PaintMemo::paint(this, event, key, [&] { paintField(event); });
}

void NameField::paintField(QPaintEvent* event)
{
    if (!showsShortened()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &painter, this);
    const QRect line = textRect().adjusted(2, 0, -2, 0);
    const QFontMetrics metrics(font());
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    painter.setClipRect(line);
    painter.drawText(QPoint(line.left(), textBaseline(text())), metrics.elidedText(text(), Qt::ElideRight, line.width()));
}

void NameField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    placeLabels();
}

void NameField::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) placeLabels();
}

bool NameField::event(QEvent* event)
{
    // A key typed here is input of the field's own (see inputMethodEvent).
    if (event->type() == QEvent::KeyPress) repeatOf_.clear();
    // A new placeholder text asks its parent, this field, to lay it out again.
    if (event->type() == QEvent::LayoutRequest) placeLabels();
    return QLineEdit::event(event);
}

// The frame is thicker while the field has the focus: the contents move with it.
void NameField::focusInEvent(QFocusEvent* event)
{
    CommitHandover& handover = commitHandover();
    if (handover.from && handover.from != this) {
        repeatOf_ = handover.commit;
        repeatClock_.start();
    }
    handover = {};
    QLineEdit::focusInEvent(event);
    placeLabels();
    updateState();
}

void NameField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Leaving the field ends any composition: the input method commits it or drops it.
    preedit_.clear();
    repeatOf_.clear();
    if (!justCommitted_.isEmpty()) {
        commitHandover() = {this, justCommitted_};
        justCommitted_.clear();
        QTimer::singleShot(0, qApp, [] { commitHandover() = {}; });
    }
    // A name no longer typed in shows from its start, not from where the typing ended. Not
    // for a menu or another window taking the focus for a moment: typing goes on where it
    // stopped when the focus comes back.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) setCursorPosition(0);
    placeLabels();
    updateState();
}

} // namespace ui
