#pragma once
// Where Japanese text may wrap. Left alone, text wraps between any two kana or kanji, so a
// word can break in its middle (設定完 / 了, ウル / フ). These rules keep words and their
// particles together and allow a break only where a reader would pause: after punctuation,
// before an opening bracket, and where a run of kana gives way to a new word.
#include <QString>
#include <QStringList>

class QFontMetricsF;

namespace ui {

// The text cut into the pieces that should not be broken; joined they give the text back.
QStringList phrases(const QString& text);
// The text with each piece held together (word joiners inside it), except pieces wider than
// `width`, which may still break anywhere so that nothing is cut off.
QString phrased(const QString& text, const QFontMetricsF& metrics, qreal width);

} // namespace ui
