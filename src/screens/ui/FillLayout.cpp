#include "FillLayout.h"

#include <QWidget>

namespace ui {

FillLayout::FillLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }

FillLayout::~FillLayout()
{
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FillLayout::addItem(QLayoutItem* item) { items_.append(item); }
QLayoutItem* FillLayout::itemAt(int index) const { return index >= 0 && index < items_.size() ? items_.at(index) : nullptr; }
QLayoutItem* FillLayout::takeAt(int index) { return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr; }

QSize FillLayout::sizeHint() const
{
    QSize s(0, 0);
    for (QLayoutItem* item : items_) s = s.expandedTo(item->sizeHint());
    return s;
}

QSize FillLayout::minimumSize() const
{
    QSize s(0, 0);
    for (QLayoutItem* item : items_) s = s.expandedTo(item->minimumSize());
    return s;
}

void FillLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // Hidden children get their size too, so that they are right the moment they show.
    for (QLayoutItem* item : items_) {
        if (QWidget* w = item->widget()) {
            // A child that may not be as wide (a screen's column in a wide window) is centred.
            QRect r = rect;
            if (w->maximumWidth() < r.width()) {
                r.setLeft(rect.left() + (rect.width() - w->maximumWidth()) / 2);
                r.setWidth(w->maximumWidth());
            }
            w->setGeometry(r);
        } else {
            item->setGeometry(rect);
        }
    }
}

void fill(QWidget* parent, QWidget* child)
{
    auto* layout = dynamic_cast<FillLayout*>(parent->layout());
    if (!layout) layout = new FillLayout(parent);
    if (child->parentWidget() != parent) child->setParent(parent);
    layout->addWidget(child);
}

} // namespace ui
