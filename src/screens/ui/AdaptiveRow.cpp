#include "AdaptiveRow.h"

#include <QBoxLayout>
#include <QEvent>
#include <QList>
#include <QWidget>
#include <algorithm>

#include "Text.h"

namespace ui {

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

} // namespace ui
