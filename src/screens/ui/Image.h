#pragma once
#include <QColor>
#include <QPixmap>
#include <QWidget>
#include <functional>

namespace ui {

// A plain picture-and-colour panel, the "image" that backgrounds, cards and the dim layer
// behind dialogs are. It draws its style-sheet background, then its picture (cropped to
// fill) or its drawing, then its colour on top. It can be scaled about its centre (with everything in it),
// which is what the open and close animations use.
class Image : public QWidget {
    Q_OBJECT
public:
    explicit Image(QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    const QPixmap& picture() const { return picture_; }
    void setPicture(const QPixmap& picture);
    // Drawn instead of a picture, into the panel's own rectangle, in each repaint only where
    // the repaint reaches: for a picture that costs less to paint than to keep.
    using Drawing = std::function<void(QPainter& p, const QRect& rect, const QRegion& region)>;
    void setDrawing(Drawing drawing);
    float scale() const { return scale_; }
    // `moving`: more steps follow at once (an animation), and the panel's content does not
    // change meanwhile, so its picture is drawn once for all of them.
    void setScale(float scale, bool moving = false);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap& fitted();

    QColor color_ = Qt::transparent;
    QPixmap picture_;
    Drawing drawing_;
    QPixmap fitted_; // the picture cropped and scaled to this panel's size in device pixels
    qint64 fittedKey_ = 0;
    float scale_ = 1.0f;
    class ScaleEffect* effect_ = nullptr;
};

} // namespace ui
