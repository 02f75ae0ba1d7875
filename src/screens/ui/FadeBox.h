#pragma once
// A box whose content fades as one, drawn by the box itself at the strength asked.
//
// A QGraphicsOpacityEffect would do the same, but not inside a widget that another effect
// draws (a card that scales in): Qt then begins a second painter on the device the outer
// effect is painting, the inner widget is not drawn at all and a warning is printed for every
// frame. So while partly shown the content is hidden (keeping its room in the layout) and
// the box paints it through its own painter's opacity, which holds wherever the box is drawn.
#include <QWidget>

namespace ui {

class FadeBox : public QWidget {
    Q_OBJECT
public:
    explicit FadeBox(QWidget* parent = nullptr);
    // The widget to lay the faded controls out in.
    QWidget* content() const { return content_; }
    double opacity() const { return opacity_; }
    // 1 shows the content as any widget; below it the box draws it, not at all at 0.
    void setOpacity(double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* content_;
    double opacity_ = 1;
};

} // namespace ui
