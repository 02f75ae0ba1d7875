#pragma once
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace ui {

// A round face for a big number (the talk timer): it draws the largest circle that fits and
// keeps its one child (the number) inside the circle's inner square, as large as the square
// allows. Its ring shows a share (the time left) that empties clockwise from the top, can
// turn to a warning colour and glow in a pulse, and the whole face dims with a pause mark
// and a caption while the count is stopped.
class Dial : public QWidget {
    Q_OBJECT
public:
    explicit Dial(QWidget* parent = nullptr);
    void setContent(QWidget* content);
    QSize sizeHint() const override { return QSize(380, 380); }
    QSize minimumSizeHint() const override { return QSize(200, 200); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

    double share() const { return share_; }
    void setShare(double share);
    bool isWarning() const { return warning_; }
    void setWarning(bool warning);
    double pulse() const { return pulse_; }
    void setPulse(double pulse); // 0 (none) to 1 (brightest)
    bool isStopped() const { return stopped_; }
    QString stoppedCaption() const { return stoppedCaption_; }
    void setStopped(bool stopped, const QString& caption = {});

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF circle() const;
    QRectF tipRect(double share) const;
    void markContent(const char* name, bool on);
    const QImage& face();
    QPointer<QWidget> content_;
    QImage face_; // the strength of the face's and the track's white light, which only a new size changes
    double share_ = 1;
    bool warning_ = false;
    double pulse_ = 0;
    bool stopped_ = false;
    QString stoppedCaption_;
};

} // namespace ui
