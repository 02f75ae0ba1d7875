#pragma once
// The controls every screen is built from, so that all panels (ours, the ad offers, the
// house ad) share one look and one way of working with mouse, touch and keyboard.
#include <QAbstractButton>
#include <QBoxLayout>
#include <QColor>
#include <QHash>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "PaintMemo.h"
#include "Phrases.h"

class QMenu;

class QTextLayout;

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
    PaintMemo::Key look_; // the look of picture_, the one drawn last
    QPixmap picture_;
};

// A panel drawn by the style sheet (a list row, by its role), which paints its background
// itself so that rows that look alike over the same pixels share one painting (PaintMemo).
class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::optional<QString> properties_; // its properties as the key holds them, until one changes
};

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

// A plain picture-and-colour panel, the "image" that backgrounds, cards and the dim layer
// behind dialogs are. It draws its style-sheet background, then its picture (cropped to
// fill), then its colour on top. It can be scaled about its centre (with everything in it),
// which is what the open and close animations use.
class Image : public QWidget {
    Q_OBJECT
public:
    explicit Image(QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    const QPixmap& picture() const { return picture_; }
    void setPicture(const QPixmap& picture);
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
    QPixmap fitted_; // the picture cropped and scaled to this panel's size in device pixels
    qint64 fittedKey_ = 0;
    float scale_ = 1.0f;
    class ScaleEffect* effect_ = nullptr;
};

// A full-size layer that covers a panel while a dialog is open: it swallows clicks meant for
// what lies below, keeps Tab focus inside itself, and presses its cancel button on Escape.
class ModalLayer : public Image {
    Q_OBJECT
public:
    explicit ModalLayer(QWidget* parent = nullptr);
    void setCancelButton(QAbstractButton* button) { cancel_ = button; }
    void setDefaultButton(QAbstractButton* button) { default_ = button; }
    QAbstractButton* defaultButton() const { return default_; }

    // Takes a picture of what lies below the layer (with the layer's own card hidden, at
    // scale 0) and from then on, while it stays open, draws that picture instead of letting
    // every widget below paint again under each step of the fade. What is below cannot be
    // reached while the layer is open, so it does not change.
    void freezeBelow();
    bool isFrozen() const { return !below_.isNull(); }

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void thaw();

    QPointer<QAbstractButton> cancel_;
    QPointer<QAbstractButton> default_;
    QPixmap below_;
    QList<QPointer<QWidget>> covered_; // ancestors marked opaque while the picture stands in for them
    bool freezing_ = false;
};

// A small drawn picture for a card: a phone whose eye is shut (keep the screen to yourself),
// the crescent moon of the game's night, a tick (everyone is ready), or the marks of the two
// roles, a wolf's pointed head and a citizen's round one (shapes that differ without their
// colours). RowRole draws the mark of the list row it sits in (a row with wolf="true" is a
// wolf's).
class Glyph : public QWidget {
    Q_OBJECT
public:
    enum class Kind { PrivatePhone, Moon, Done, Wolf, Citizen, RowRole };
    Glyph(Kind kind, int size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
};

// A row of parts that stacks them one below the other when the row is too narrow to hold
// them side by side (a small window), so nothing is pushed out of sight. A text with whole
// parts (a player's name), as a part or in one, counts as wide as its widest: rather than
// break a name that a line of its own would hold, the row stacks; side by side, the name
// has that room.
class AdaptiveRow : public QWidget {
    Q_OBJECT
public:
    explicit AdaptiveRow(QWidget* parent = nullptr, int spacing = 12);
    void addPart(QWidget* part, int stretch = 1);
    void addPart(QLayout* part, int stretch = 1);
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The width a part needs beside the others.
    int sideBySideWidth(int item) const;
    int sideBySideWidth() const;
    // Side by side or stacked, for the current width and texts.
    void arrange();
    class QBoxLayout* box_;
    QHash<const Text*, int> ownMinimum_; // the parts' texts' minimum widths of their own
};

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
    const QPixmap& face();
    QPointer<QWidget> content_;
    QPixmap face_; // the face and the ring's track, which only a new size changes
    double share_ = 1;
    bool warning_ = false;
    double pulse_ = 0;
    bool stopped_ = false;
    QString stoppedCaption_;
};

// Gives the label `text`; a null label (a control a layout left out) is left alone. A label
// given the text it already shows does nothing, so a list filled again costs nothing more.
void updateText(QLabel* label, const QString& text);
// Dims a button that can do nothing at this moment (a count at its limit) or cannot yet (a
// way out that waits), or gives it its look back. It stays where it is, keeps its
// accessible name and still takes a press, which then does nothing.
void setIdle(QAbstractButton* button, bool idle);
bool isIdle(const QAbstractButton* button);
// The same for a text of parts (see Text::setParts); a label of another class is given the
// parts' text.
void updateText(QLabel* label, const TextParts& parts);

// How many user-perceived characters (grapheme clusters) a text holds: "👨‍👩‍👧" or "が" made of
// two code points count as one, as a player counts them.
int characterCount(const QString& text);

// A one-line name entry whose placeholder is a label of its own (so it can be read and
// styled like any text), shown while the field is empty and nothing is being composed.
//
// Its limit counts user-perceived characters, not UTF-16 units, and never cuts one in two.
// An input method's composition is shown whole; the part beyond the limit is drawn struck
// out in the warning colour and a counter (characters / limit, the composition included)
// turns to that colour, so the player sees before committing what will not be kept. A
// commit keeps its characters up to the limit; typing, pasting or dropping into a full
// field adds only what fits.
//
// Two faults of input methods are mended here. Under ibus, a composition left open when
// the focus moves to another field is committed twice: by Qt into the field being left,
// and once more by the input method into the field that has the focus when its commit
// arrives; that second copy is dropped. And a composition's formatting ranges that cut a
// character (ibus counts them in code points, so an emoji splits in two halves drawn as
// boxes) are widened to whole characters.
class NameField : public QLineEdit {
    Q_OBJECT
public:
    explicit NameField(QWidget* parent = nullptr);
    QLabel* placeholderLabel() const { return placeholder_; }
    QLabel* counterLabel() const { return counter_; }
    // Where Enter takes the focus (the next name to type, or the button that confirms them
    // all); scrolled into view. Without one, the next control in the tab order.
    void setNextOnReturn(QWidget* next) { next_ = next; }

    void setMaxCharacters(int count);
    int maxCharacters() const { return maxCharacters_; }
    // The text being composed by an input method, not yet part of text().
    const QString& composition() const { return preedit_; }
    // Characters held, the composition included, and whether they are over the limit.
    int heldCharacters() const;
    bool overLimit() const { return heldCharacters() > maxCharacters_; }

    // How much of `insert`, put between `before` and `after`, fits the limit: the length
    // of its longest prefix that ends between two whole characters and keeps the text
    // within the limit.
    int fittingLength(const QString& before, const QString& insert, const QString& after) const;

    // The field's right-click menu: the standard editing actions, named in Japanese as the
    // rest of the game is (Qt's own names are English without its translations). The caller
    // owns it.
    QMenu* editMenu();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintField(QPaintEvent* event);
    void updateState();
    void placeLabels();
    QRect textRect() const;
    int textBaseline(const QString& line) const;
    bool showsShortened() const;
    void moveOnReturn();
    bool counterShown() const;

    QLabel* placeholder_;
    QLabel* counter_;
    int maxCharacters_ = 12;
    QString preedit_;
    QPointer<QWidget> next_;
    // The commit of this field's own composition in the present turn of the event loop:
    // if the focus leaves now, the input method may send it again to the next field.
    QString justCommitted_;
    // What the field the focus came from just received, and since when: a commit of the
    // same text arriving here before any input of this field's own is that second copy.
    QString repeatOf_;
    QElapsedTimer repeatClock_;
};

} // namespace ui
