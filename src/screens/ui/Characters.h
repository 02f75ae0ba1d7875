#pragma once
// The user-perceived characters (grapheme clusters) of a text: what a player counts as one
// character and what must never be split, by a line break, a cut or a count. An emoji with
// a skin tone (👍🏽), a family joined by zero-width joiners (👨‍👩‍👧), a flag of two regional
// indicators (🇯🇵) and a kana with a combining mark are one character each.
#include <QList>
#include <QString>

namespace ui {

// Where the characters begin, in UTF-16 units, and the text's end last: {0} for an empty
// text, {0, 2, 3} for "🇯🇵" + "け" without the flag's halves (4 units: {0, 4, 5}).
QList<qsizetype> characterBoundaries(const QString& text);

// The text without control characters (a label draws a box for one, a field a blank), line
// and paragraph separators, and the characters that set the direction of the text after
// them (an override or embedding left open turns whatever follows it around), the marks
// of direction and the invisible spaces (zero width, byte-order mark). Line feeds stay when
// `keepLineFeeds`. The joiners that hold an emoji together stay.
QString withoutControls(QString text, bool keepLineFeeds = false);

// How many user-perceived characters (grapheme clusters) a text holds: "👨‍👩‍👧" or "が" made of
// two code points count as one, as a player counts them.
int characterCount(const QString& text);

} // namespace ui
