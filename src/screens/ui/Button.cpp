#include "Button.h"

#include <QAbstractButton>
#include <QFont>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBoundaryFinder>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "Style.h"

namespace ui {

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
    const QString key = QStringLiteral("%1|%2|%3x%4@%5|%6|%7|%8|%9")
                            .arg(property("role").toString(), option.text)
                            .arg(width())
                            .arg(height())
                            .arg(dpr)
                            .arg(uint(option.state))
                            .arg(uint(option.features))
                            .arg(font().key())
                            .arg(int(layoutDirection()));
    if (!picture_.isNull() && key == look_) {
        QPainter(this).drawPixmap(0, 0, picture_);
        return;
    }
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
    look_ = key;
    picture_ = *it;
    QPainter(this).drawPixmap(0, 0, picture_);
}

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

} // namespace ui
