#pragma once
#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "Phrases.h"

class QTextLayout;

namespace ui {

// A label whose wrapped Japanese text breaks between phrases, never inside a word (see
// Phrases.h). Its text reads as it was set; only the drawing and the height change (and
// the size, for a name a little wider than the whole line).
class Text : public QLabel {
    Q_OBJECT
public:
    explicit Text(const QString& text, QWidget* parent = nullptr);
    // Gives the label the parts' text, breaking it as the parts say (a name held whole
    // where it fits). A text set later by setText is broken by the rules alone.
    void setParts(const TextParts& parts);
    // The narrowest the label can be without breaking one of its whole parts (its widest
    // name); 0 without such parts.
    int wholeWidth() const;
    // For running text (the rules, a paragraph of a dialog): lines filled to the width, as
    // Japanese is set in a book, rather than broken between phrases, which in a narrow
    // column leaves a ragged edge of short lines. Punctuation still never starts a line.
    void setFullLines(bool full);
    // The lines the text is shown in when the label is `width` wide, and their font's size.
    QStringList lines(int width, int* pixelSize = nullptr) const;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Everything a label's sizes follow from; labels that agree on it have the same sizes,
    // so what one of them measured serves them all (a list's rows repeat the same words).
    struct Look {
        QString text;
        QFont font;
        QMargins frame;
        QSize minimum;
        QStringList whole; // the whole parts, which break the text otherwise than the rules
        int maximumWidth = 0, margin = 0, indent = 0, alignment = 0, frameWidth = 0;
        bool wrap = false;
        bool fullLines = false;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool operator==(const Look&) const = default;
    };

signals:
    // setParts gave the label other parts or another text.
    void partsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The text as drawn in a box `width` wide, in cacheShownFont_; empty when it needs no
    // care (no wrapping).
    QString drawn(int width) const;
    // The font for a box `width` wide: the label's, or smaller for a whole part a little too
    // wide for it.
    QFont fittedFont(int width) const;
    // The parts of the text shown: those set, while the text is still theirs.
    TextParts parts() const;
    // The advance of the widest whole part in the label's font; 0 without whole parts.
    qreal widestWhole() const;
    QRect textBox(const QRect& contents) const;
    int measureHeight(int width) const;
    // Full lines laid out `width` wide, one layout per paragraph, and their height: the same
    // lines measured, drawn and read.
    qreal layOutFull(std::vector<std::unique_ptr<QTextLayout>>& paragraphs, int width) const;
    Look look() const;
    // Plain text alone: a picture, rich text or a shortcut's buddy size a label otherwise.
    bool shareable() const;
    // The heights known for this label's look: those every label of the look shares, or,
    // for a label sized by more than its look, its own until its look changes.
    std::vector<std::pair<int, int>>& knownHeights() const;
    mutable Look ownLook_;
    mutable std::vector<std::pair<int, int>> ownHeights_; // width, height: the last few asked
    mutable QString cacheText_;
    mutable int cacheWidth_ = -1;
    mutable QFont cacheFont_;
    mutable QString cacheDrawn_;
    mutable QFont cacheShownFont_;
    // widestWhole's answer, for the text and font it was measured in (none: not measured
    // since the parts changed).
    mutable std::optional<QString> widestWholeText_;
    mutable QFont widestWholeFont_;
    mutable qreal widestWhole_ = 0;
    TextParts parts_;
    QString partsText_; // what the parts make joined: the text, while it is still theirs
    bool fullLines_ = false;
};

// Gives the label `text`; a null label (a control a layout left out) is left alone. A label
// given the text it already shows does nothing, so a list filled again costs nothing more.
void updateText(QLabel* label, const QString& text);

// The same for a text of parts (see Text::setParts); a label of another class is given the
// parts' text.
void updateText(QLabel* label, const TextParts& parts);

} // namespace ui
