#include "NameField.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTimer>
#include <QValidator>
#include <QWidget>
#include <QtMath>
#include <algorithm>

#include "Text.h"
#include "Characters.h"
#include "Style.h"

namespace ui {

namespace {

// A name's storage is bounded too: a character may be a long joined emoji, but not hundreds
// of stacked marks.
constexpr int kUnitsPerCharacter = 32;

// Without the halves of a surrogate pair that lack their other half: such a unit is no
// character and shows as a replacement mark.
QString wholeCodePoints(const QString& text)
{
    if (QStringView(text).isValidUtf16()) return text;
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kept.append(c);
            kept.append(text.at(++i));
        } else if (!c.isSurrogate()) {
            kept.append(c);
        }
    }
    return kept;
}

// Keeps every edit of the field (a key, a paste, a drop) within the limit: of what the edit
// inserted, only the whole characters that fit stay.
class CharacterLimit : public QValidator {
public:
    explicit CharacterLimit(NameField* field) : QValidator(field), field_(field)
    {
        connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { held_ = text; });
    }

    State validate(QString& input, int& pos) const override
    {
        if (QStringView(input).isValidUtf16() && field_->fittingLength(QString(), input, QString()) == input.size()) return Acceptable;
        // An edit leaves the cursor after what it inserted; what follows the cursor is what
        // followed the edit before, and what comes first starts as the field did.
        const qsizetype afterLength = input.size() - pos;
        if (pos < 0 || afterLength < 0 || afterLength > held_.size() || held_.right(afterLength) != input.mid(pos)) return Invalid;
        const qsizetype headRoom = std::min<qsizetype>(pos, held_.size() - afterLength);
        qsizetype common = 0;
        while (common < headRoom && held_.at(common) == input.at(common)) ++common;
        const QString before = input.left(common);
        const QString inserted = wholeCodePoints(input.mid(common, pos - common));
        const QString after = input.mid(pos);
        const QString kept = inserted.left(field_->fittingLength(before, inserted, after));
        const QString result = before + kept + after;
        if (!QStringView(result).isValidUtf16() || field_->fittingLength(QString(), result, QString()) != result.size()) return Invalid;
        input = result;
        pos = int(before.size() + kept.size());
        return Acceptable;
    }

private:
    NameField* field_;
    QString held_; // the field's text before the edit being checked
};

// A placeholder wider than a narrow field ends in "…" rather than in half a character;
// its text stays whole for whoever reads it.
class PlaceholderLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QFontMetrics metrics(font());
        const QRect box = contentsRect();
        if (metrics.horizontalAdvance(text()) <= box.width()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(box, int(alignment()), metrics.elidedText(text(), Qt::ElideRight, box.width()));
    }
};

// The commit a field has just received from its own composition as the focus leaves it,
// for the field the focus goes to; kept for the present turn of the event loop only.
struct CommitHandover {
    QPointer<NameField> from;
    QString commit;
};
CommitHandover& commitHandover()
{
    static CommitHandover handover;
    return handover;
}

// How long after the focus has come the input method's second copy of a commit is looked
// for: it comes over the input method's connection within milliseconds; a player's own
// input (a suggestion tapped on a phone's keyboard) takes longer than this.
constexpr qint64 kRepeatWindowMs = 1000;

// The composition's formatting ranges widened to whole characters: a range that starts or
// ends inside one is shaped in pieces, and half an emoji is drawn as a box.
QList<QInputMethodEvent::Attribute> wholeCharacterFormats(const QString& preedit, QList<QInputMethodEvent::Attribute> attributes,
                                                          bool* changed)
{
    const QList<qsizetype> bounds = characterBoundaries(preedit);
    for (QInputMethodEvent::Attribute& a : attributes) {
        if (a.type != QInputMethodEvent::TextFormat) continue;
        const qsizetype start = std::clamp<qsizetype>(a.start, 0, preedit.size());
        const qsizetype end = std::clamp<qsizetype>(qsizetype(a.start) + a.length, start, preedit.size());
        const qsizetype wholeStart = *(std::upper_bound(bounds.begin(), bounds.end(), start) - 1);
        const qsizetype wholeEnd = *std::lower_bound(bounds.begin(), bounds.end(), end);
        if (wholeStart != a.start || wholeEnd - wholeStart != a.length) {
            a.start = int(wholeStart);
            a.length = int(wholeEnd - wholeStart);
            *changed = true;
        }
    }
    return attributes;
}

} // namespace

QMenu* NameField::editMenu()
{
    QMenu* menu = createStandardContextMenu();
    // Known by Qt's own (untranslated) captions, mnemonics aside.
    static const std::pair<QLatin1StringView, const char16_t*> names[] = {
        {QLatin1StringView("Undo"), u"元に戻す"},         {QLatin1StringView("Redo"), u"やり直す"},
        {QLatin1StringView("Cut"), u"切り取り"},          {QLatin1StringView("Copy"), u"コピー"},
        {QLatin1StringView("Paste"), u"貼り付け"},        {QLatin1StringView("Delete"), u"削除"},
        {QLatin1StringView("Select All"), u"すべて選択"},
    };
    for (QAction* action : menu->actions()) {
        const QString text = action->text();
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        const QString caption = QString(text.left(tab < 0 ? text.size() : tab)).remove(QLatin1Char('&'));
        for (const auto& [english, japanese] : names)
            if (caption == english) {
                // The shortcut after the tab stays as Qt wrote it (Ctrl+Z).
                action->setText(QString::fromUtf16(japanese) + (tab < 0 ? QString() : text.mid(tab)));
            }
    }
    return menu;
}

void NameField::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = editMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

NameField::NameField(QWidget* parent) : QLineEdit(parent), placeholder_(new PlaceholderLabel(this)), counter_(new QLabel(this))
{
    placeholder_->setObjectName(QStringLiteral("Placeholder"));
    placeholder_->setProperty("role", "placeholder");
    placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeholder_->setTextFormat(Qt::PlainText);
    // Drawn from the top of its box, so its baseline can be put on the field's own.
    placeholder_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    counter_->setObjectName(QStringLiteral("Counter"));
    counter_->setProperty("role", "counter");
    counter_->setAttribute(Qt::WA_TransparentForMouseEvents);
    counter_->setTextFormat(Qt::PlainText);
    counter_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    counter_->hide();
    setValidator(new CharacterLimit(this));
    connect(this, &QLineEdit::textChanged, this, [this] {
        // A name the program fills in shows from its start, as one left by the player does.
        if (!hasFocus()) setCursorPosition(0);
        updateState();
    });
    connect(this, &QLineEdit::returnPressed, this, [this] { moveOnReturn(); });
    updateState();
}

void NameField::moveOnReturn()
{
    if (!next_ || !next_->isVisible() || !next_->isEnabled()) {
        focusNextChild();
        return;
    }
    if (QScrollArea* list = listHolding(next_)) list->ensureWidgetVisible(next_);
    next_->setFocus(Qt::TabFocusReason);
}

void NameField::setMaxCharacters(int count)
{
    maxCharacters_ = count;
    updateState();
}

int NameField::heldCharacters() const
{
    QString held = text();
    held.insert(std::clamp(cursorPosition(), 0, int(held.size())), preedit_);
    return characterCount(held);
}

int NameField::fittingLength(const QString& before, const QString& insert, const QString& after) const
{
    const int maxUnits = maxCharacters_ * kUnitsPerCharacter;
    auto fits = [&](qsizetype n) {
        const QString text = before + insert.left(n) + after;
        return text.size() <= maxUnits && characterCount(text) <= maxCharacters_;
    };
    if (fits(insert.size())) return int(insert.size());
    // The places where the insert may end: between two of its whole characters, as they
    // join with what comes before (a mark or a joiner at its start belongs to that).
    const QString head = before + insert;
    QList<qsizetype> ends{0};
    for (qsizetype at : characterBoundaries(head))
        if (at > before.size()) ends.append(at - before.size());
    // A longer prefix never holds fewer characters: the longest that fits, by halves.
    qsizetype lo = 0, hi = ends.size() - 1;
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (fits(ends[mid]))
            lo = mid;
        else
            hi = mid - 1;
    }
    return int(ends[lo]);
}

void NameField::inputMethodEvent(QInputMethodEvent* event)
{
    if (!repeatOf_.isEmpty()) {
        // The input method's second copy of the commit the last field received as the focus
        // left it: this field composed nothing, and the copy is all the event holds.
        if (preedit_.isEmpty() && event->preeditString().isEmpty() && event->replacementLength() == 0 &&
            event->commitString() == repeatOf_ && repeatClock_.elapsed() < kRepeatWindowMs) {
            repeatOf_.clear();
            event->accept();
            return;
        }
        // Input of the field's own ends the watch; an empty composition (the input method
        // hiding the one it left behind) does not.
        if (!event->commitString().isEmpty() || !event->preeditString().isEmpty()) repeatOf_.clear();
    }
    const bool endsComposition = !preedit_.isEmpty() && !event->commitString().isEmpty();
    // Where the commit and the composition go: input replaces the selection, and the event
    // may replace some text around the cursor first.
    QString base = text();
    qsizetype cursor = cursorPosition();
    const bool input = !event->commitString().isEmpty() || event->preeditString() != preedit_ || event->replacementLength() > 0;
    if (input && hasSelectedText()) {
        cursor = selectionStart();
        base.remove(cursor, selectedText().size());
    }
    cursor = std::clamp<qsizetype>(cursor + event->replacementStart(), 0, base.size());
    base.remove(cursor, event->replacementLength());
    const QString before = base.left(cursor);
    const QString after = base.mid(cursor);

    const QString commit = wholeCodePoints(event->commitString());
    const QString kept = commit.left(fittingLength(before, commit, after));
    const QString preedit = event->preeditString();
    const int fitting = fittingLength(before + kept, preedit, after);

    bool changed = false;
    QList<QInputMethodEvent::Attribute> attributes = wholeCharacterFormats(preedit, event->attributes(), &changed);
    if (fitting < preedit.size()) {
        // What the limit will not keep, struck out in the warning colour while still composed.
        QTextCharFormat over;
        over.setForeground(colors::wolf);
        over.setFontStrikeOut(true);
        attributes.append(QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, fitting, int(preedit.size()) - fitting, over));
        changed = true;
    }
    if (kept != event->commitString() || changed) {
        QInputMethodEvent limited(preedit, attributes);
        limited.setCommitString(kept, event->replacementStart(), event->replacementLength());
        QLineEdit::inputMethodEvent(&limited);
        event->setAccepted(limited.isAccepted());
    } else {
        QLineEdit::inputMethodEvent(event);
    }
    preedit_ = preedit;
    if (endsComposition) {
        justCommitted_ = event->commitString();
        QTimer::singleShot(0, this, [this] { justCommitted_.clear(); });
    }
    updateState();
}

void NameField::updateState()
{
    // A plain line edit hides its placeholder while something is composed, not only once
    // text is committed: the composition is drawn where the placeholder sits.
    placeholder_->setVisible(text().isEmpty() && preedit_.isEmpty());
    const int held = heldCharacters();
    counter_->setText(QStringLiteral("%1/%2").arg(held).arg(maxCharacters_));
    const bool over = held > maxCharacters_;
    if (counter_->property("over").toBool() != over) {
        counter_->setProperty("over", over);
        counter_->style()->unpolish(counter_);
        counter_->style()->polish(counter_);
    }
    const bool counter = counterShown();
    if (counter != counter_->isVisibleTo(this)) {
        counter_->setVisible(counter);
        placeLabels();
    }
}

bool NameField::counterShown() const { return hasFocus() || !preedit_.isEmpty(); }

void NameField::placeLabels()
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QRect frame = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    // The counter keeps the right end of the field; the text never runs under it.
    const QFontMetrics counterMetrics(counter_->font());
    const int counterWidth = counterMetrics.horizontalAdvance(QStringLiteral("00/00")) + 6;
    counter_->setGeometry(frame.right() - counterWidth + 1, frame.top(), counterWidth, frame.height());
    // Without the counter (the field not being typed in) the text may use its room: on a
    // narrow screen that is where the end of a long name goes.
    const int rightMargin = counterShown() ? counterWidth + 4 : 0;
    if (textMargins().right() != rightMargin) setTextMargins(0, 0, rightMargin, 0);
    // The placeholder's text starts where the field would draw the same text and stands on
    // the same baseline.
    const QRect contents = textRect();
    const int baseline = textBaseline(placeholder_->text());
    // The label draws its line from the top of its box, the baseline as far down as the
    // tallest of the line's fonts reaches up.
    QTextLayout line(placeholder_->text().isEmpty() ? QStringLiteral(" ") : placeholder_->text(), placeholder_->font());
    line.beginLayout();
    const QTextLine first = line.createLine();
    line.endLayout();
    const int ascent = qRound(first.ascent());
    placeholder_->setGeometry(contents.left() + 2, baseline - ascent, contents.right() - contents.left() - 1, qCeil(first.height()) + 1);
}

QRect NameField::textRect() const
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    return style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).marginsRemoved(textMargins());
}

// A line edit centres a line as tall as its font or as the text's own fonts, if a fallback
// font is taller (kana and kanji in a Latin font are).
int NameField::textBaseline(const QString& line) const
{
    const QRect contents = textRect();
    const QFontMetrics metrics(font());
    const int lineHeight = std::max(metrics.boundingRect(line).height(), metrics.height());
    return contents.top() + (contents.height() - lineHeight + 1) / 2 + metrics.ascent();
}

// A name wider than the field, while it is not typed in, ends in "…" rather than in half a
// character, as the placeholder does. A line edit indents its text by two pixels each side.
bool NameField::showsShortened() const
{
    if (hasFocus() || !preedit_.isEmpty() || text().isEmpty() || echoMode() != QLineEdit::Normal) return false;
    return QFontMetrics(font()).horizontalAdvance(text()) > textRect().width() - 4;
}

void NameField::paintEvent(QPaintEvent* event)
{
    if (!showsShortened()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &painter, this);
    const QRect line = textRect().adjusted(2, 0, -2, 0);
    const QFontMetrics metrics(font());
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    painter.setClipRect(line);
    painter.drawText(QPoint(line.left(), textBaseline(text())), metrics.elidedText(text(), Qt::ElideRight, line.width()));
}

void NameField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    placeLabels();
}

void NameField::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) placeLabels();
}

bool NameField::event(QEvent* event)
{
    // A key typed here is input of the field's own (see inputMethodEvent).
    if (event->type() == QEvent::KeyPress) repeatOf_.clear();
    // A new placeholder text asks its parent, this field, to lay it out again.
    if (event->type() == QEvent::LayoutRequest) placeLabels();
    return QLineEdit::event(event);
}

// The frame is thicker while the field has the focus: the contents move with it.
void NameField::focusInEvent(QFocusEvent* event)
{
    CommitHandover& handover = commitHandover();
    if (handover.from && handover.from != this) {
        repeatOf_ = handover.commit;
        repeatClock_.start();
    }
    handover = {};
    QLineEdit::focusInEvent(event);
    placeLabels();
    updateState();
}

void NameField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Leaving the field ends any composition: the input method commits it or drops it.
    preedit_.clear();
    repeatOf_.clear();
    if (!justCommitted_.isEmpty()) {
        commitHandover() = {this, justCommitted_};
        justCommitted_.clear();
        QTimer::singleShot(0, qApp, [] { commitHandover() = {}; });
    }
    // A name no longer typed in shows from its start, not from where the typing ended. Not
    // for a menu or another window taking the focus for a moment: typing goes on where it
    // stopped when the focus comes back.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) setCursorPosition(0);
    placeLabels();
    updateState();
}

} // namespace ui
