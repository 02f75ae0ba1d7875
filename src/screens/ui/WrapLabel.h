#pragma once
// A plain-text label that never cuts its text off at the sides. A line that fits stays whole
// (no-break spaces keep its words together); a line that would overflow wraps at its spaces,
// no-break ones included, or for Japanese between its phrases (see Phrases.h), and inside a
// word only where the word alone is wider than the label. Lines break where the text has line breaks, as in any label. Its text is set as any
// label's (QLabel::setText).
#include <QLabel>
#include <QStringList>

class QTextLayout;

namespace ui {

class WrapLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrapLabel(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The lines the text is shown in when the label is `width` wide.
    QStringList lines(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // One laid-out paragraph per line of the text, at `width` (text area) pixels; returns
    // the height of them all.
    qreal layOut(std::vector<std::unique_ptr<QTextLayout>>& paragraphs, qreal width) const;
    int horizontalRoom() const;
    int verticalRoom() const;
};

} // namespace ui
