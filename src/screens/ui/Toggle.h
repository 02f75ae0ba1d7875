#pragma once
#include <QAbstractButton>
#include <QString>
#include <QWidget>

namespace ui {

// An on/off switch: a checkable button drawn as a sliding knob with its caption on the left.
class Toggle : public QAbstractButton {
    Q_OBJECT
public:
    explicit Toggle(const QString& caption, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;
    void changeEvent(QEvent* event) override;

private:
    QRect knobTrack() const;
    QRect textRect(int width) const;
    qreal knob_ = 0; // 0 off .. 1 on, eased while it slides
};

} // namespace ui
