#pragma once
// Where Japanese text may wrap. Left alone, text wraps between any two kana or kanji, so a
// word can break in its middle (設定完 / 了, ウル / フ). These rules keep words and their
// particles together and allow a break only where a reader would pause: after punctuation,
// before an opening bracket, after a closing one that a new word follows, and where a run of
// kana gives way to a new word.
//
// The rules see user-perceived characters (grapheme clusters), never a code point alone: an
// emoji with a skin tone, a family joined by zero-width joiners, a flag of two regional
// indicators or a kana with a combining mark is one character and is never split.
#include <QList>
#include <QString>
#include <QStringList>

class QFontMetricsF;

namespace ui {

// A part of a text put together from pieces of different kinds: a player's name is any text
// the player typed, not words the rules know, so it is held whole (`whole`); the text
// around it ("(市民)", a list's "、") is cut by the rules.
struct TextPart {
    QString text;
    bool whole = false;
    bool operator==(const TextPart&) const = default;
};
using TextParts = QList<TextPart>;

// The text cut into the pieces that should not be broken; joined they give the text back.
QStringList phrases(const QString& text);
// The same for a text of parts: each whole part is one piece, the others are cut as above.
QStringList phrases(const TextParts& parts);
// The text with each piece held together (word joiners between its characters), except
// pieces wider than `width`, which may still break between any two characters so that
// nothing is cut off.
QString phrased(const QString& text, const QFontMetricsF& metrics, qreal width);
QString phrased(const TextParts& parts, const QFontMetricsF& metrics, qreal width);

} // namespace ui
