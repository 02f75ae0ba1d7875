#pragma once
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace ui {

// A label whose font shrinks (down to a floor) until the whole text fits its box: a word
// first shrinks on one line, and wraps only when it would get too small (never, once
// setWordWrap(false)); nothing is ever cut off. Its text is plain text, set as any label's (QLabel::setText); the fit follows at
// the next paint.
class FitLabel : public QLabel {
    Q_OBJECT
public:
    explicit FitLabel(const QString& text, int maxPixelSize, int minPixelSize, QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // The text fits the box it is given, so the box's height does not follow its width
    // (asking would lay the text out at the class's size, a font of its own).
    bool hasHeightForWidth() const override { return false; }
    // Fits the font to the current text and size now.
    void fit();
    // The pixel size chosen by the last fit.
    int fittedPixelSize() const { return fittedPx_; }
    int maxPixelSize() const { return maxPx_; }
    // A new largest size (a box that grew): the next paint fits again.
    void setMaxPixelSize(int pixelSize);
    // A small label of its own (a reading, as ruby) kept centred just above the fitted
    // text, in a size that spans about the text's width. It lies over the label's own box,
    // so the text keeps the size it has without it; it hides while its text is empty.
    void setRuby(QLabel* ruby, int maxPixelSize, int minPixelSize);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont fontAt(int pixelSize) const;
    void placeRuby();

    int maxPx_;
    int minPx_;
    QString fittedText_;
    QSize fittedSize_;
    int fittedPx_ = 0;
    int classPx_ = 0; // the pixel size the style classes give
    QPointer<QLabel> ruby_;
    int rubyMaxPx_ = 0;
    int rubyMinPx_ = 0;
};

} // namespace ui
