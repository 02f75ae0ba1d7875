#pragma once
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

class QMenu;

namespace ui {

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
