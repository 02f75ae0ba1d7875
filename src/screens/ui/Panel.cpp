/*
 * Draws the style sheet's background and border, which QWidget subclasses do not get by default.
 */
#include "Panel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace ui {

void Panel::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &p, this);
}

} // namespace ui
