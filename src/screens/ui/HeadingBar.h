#pragma once
#include <QPointer>
#include <QWidget>

namespace ui {

class FitLabel;

// A screen's title bar: the heading with an optional control on each side. The heading is
// centred on the whole bar and at full size whenever it fits between the wider side twice
// over; otherwise it takes the room the two sides leave (and only then shrinks).
class HeadingBar : public QWidget {
    Q_OBJECT
public:
    HeadingBar(FitLabel* title, QWidget* left, QWidget* right, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void place();
    FitLabel* title_;
    QPointer<QWidget> left_;
    QPointer<QWidget> right_;
};

} // namespace ui
