#include "WrapLabel.h"

#include <QPainter>
#include <QTextLayout>
#include <memory>
#include <vector>

#include "Phrases.h"

namespace ui {

WrapLabel::WrapLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true); // also tells the layouts that the height follows the width
}

int WrapLabel::horizontalRoom() const
{
    const QMargins m = contentsMargins();
    return m.left() + m.right() + 2 * margin();
}

int WrapLabel::verticalRoom() const
{
    const QMargins m = contentsMargins();
    return m.top() + m.bottom() + 2 * margin();
}

qreal WrapLabel::layOut(std::vector<std::unique_ptr<QTextLayout>>& paragraphs, qreal width) const
{
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qreal y = 0;
    for (QString paragraph : text().split(QLatin1Char('\n'))) {
        // A no-break space is a space the line may break at when it must: keeping it
        // unbreakable would push a whole sentence of Latin text past both edges.
        paragraph.replace(QChar(0xA0), QChar(0x20));
        // Japanese has no spaces to break at: its lines break between phrases, as the
        // game's own texts do, not between any two characters.
        auto layout = std::make_unique<QTextLayout>(phrased(paragraph, QFontMetricsF(font()), width), font());
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(std::max<qreal>(1, width));
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout->endLayout();
        paragraphs.push_back(std::move(layout));
    }
    return y;
}

int WrapLabel::heightForWidth(int width) const
{
    std::vector<std::unique_ptr<QTextLayout>> paragraphs;
    return qCeil(layOut(paragraphs, width - horizontalRoom())) + verticalRoom();
}

QSize WrapLabel::sizeHint() const
{
    // As wide as the longest line unwrapped, up to the width a plain label would ask for.
    const QFontMetrics fm(font());
    int widest = 0;
    for (const QString& line : text().split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
    const int width = std::min(widest, fm.averageCharWidth() * 80) + horizontalRoom();
    return {width, heightForWidth(width)};
}

QSize WrapLabel::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.height() + horizontalRoom(), fm.height() + verticalRoom()};
}

QStringList WrapLabel::lines(int width) const
{
    std::vector<std::unique_ptr<QTextLayout>> paragraphs;
    layOut(paragraphs, width - horizontalRoom());
    QStringList result;
    for (const auto& layout : paragraphs)
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            result.append(layout->text().mid(line.textStart(), line.textLength()).remove(QChar(0x2060)).trimmed());
        }
    return result;
}

void WrapLabel::paintEvent(QPaintEvent*)
{
    const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    std::vector<std::unique_ptr<QTextLayout>> paragraphs;
    const qreal height = layOut(paragraphs, area.width());
    qreal top = area.top();
    if (alignment() & Qt::AlignVCenter) top += (area.height() - height) / 2;
    else if (alignment() & Qt::AlignBottom) top += area.height() - height;
    QPainter p(this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    for (const auto& layout : paragraphs) layout->draw(&p, QPointF(area.left(), top));
}

} // namespace ui
