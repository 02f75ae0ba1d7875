#pragma once
#include <QAbstractButton>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace ui {

// A push button that also presses on Enter/Return when it has the focus (Space already
// does, on release), so the game can be played with the keyboard alone.
class Button : public QPushButton {
    Q_OBJECT
public:
    explicit Button(const QString& caption, QWidget* parent = nullptr);
    // For a button repeated down a list (each row's reset): buttons that look alike (the
    // same role, caption, font, size and state) draw that look once and then copy the
    // picture, which costs a fraction of painting the style's rounded border again.
    void setPictureShared(bool shared) { pictureShared_ = shared; }
    // For a caption that comes from elsewhere (the house ad's): one too wide for the button
    // is drawn smaller, on one line while it stays fairly large, else wrapped onto two,
    // down to `minPixelSize`; never cut at the edges. 0: drawn as the style says.
    // (The style sheet gives such a button narrower sides.)
    void setCaptionFitted(int minPixelSize);
    // The pixel size and line count of the caption as last drawn fitted.
    QPair<int, bool> fittedCaption() const { return {fitted_.px, fitted_.wrap}; }
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintFitted();

    struct Fit {
        QString text;
        QSize size;
        int px = 0;
        bool wrap = false;
        int breakAt = 0; // where the second line starts, in the drawn caption
    };
    int fitMinPx_ = 0;
    Fit fitted_;
    bool pictureShared_ = false;
    QString look_; // the look of picture_, the one drawn last
    QPixmap picture_;
};

// Dims a button that can do nothing at this moment (a count at its limit) or cannot yet (a
// way out that waits), or gives it its look back. It stays where it is, keeps its
// accessible name and still takes a press, which then does nothing.
void setIdle(QAbstractButton* button, bool idle);
bool isIdle(const QAbstractButton* button);

} // namespace ui
