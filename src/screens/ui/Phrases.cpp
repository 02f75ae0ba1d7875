#include "Phrases.h"

#include <QFontMetricsF>

namespace ui {

namespace {

constexpr QChar kWordJoiner(0x2060);

enum class Kind { Space, Kanji, Hiragana, Katakana, Open, Close, Stop, Latin, Other };

Kind kindOf(QChar c)
{
    const char16_t u = c.unicode();
    if (c.isSpace()) return Kind::Space;
    if ((u >= 0x4e00 && u <= 0x9fff) || (u >= 0x3400 && u <= 0x4dbf) || u == 0x3005 || (u >= 0xf900 && u <= 0xfaff)) return Kind::Kanji;
    if (u >= 0x3041 && u <= 0x309f) return Kind::Hiragana;
    if (u == 0x30fb) return Kind::Stop; // the middle dot between the parts of a name
    if ((u >= 0x30a0 && u <= 0x30ff) || (u >= 0x31f0 && u <= 0x31ff)) return Kind::Katakana;
    if (u == 0x300c || u == 0x300e || u == 0xff08 || u == 0x3010 || u == 0x300a || u == '(') return Kind::Open;
    if (u == 0x300d || u == 0x300f || u == 0xff09 || u == 0x3011 || u == 0x300b || u == ')') return Kind::Close;
    if (u == 0x3001 || u == 0x3002 || u == 0xff01 || u == 0xff1f || u == 0xff0c || u == 0xff0e || u == 0x2026 || u == '!' || u == '?' ||
        u == ',' || u == '.')
        return Kind::Stop;
    if (c.isLetterOrNumber() && u < 0x2e80) return Kind::Latin;
    return Kind::Other;
}

// Particles that end a phrase even alone after a kanji (人に / 画面が), unlike a prefix (お題).
bool isParticle(QChar c)
{
    static const QString particles = QStringLiteral("がをにはでとのもへや");
    return particles.contains(c);
}

// Whether a break is wanted between text[i - 1] and text[i].
bool breakBefore(const QString& text, qsizetype i)
{
    const Kind a = kindOf(text.at(i - 1)), b = kindOf(text.at(i));
    if (a == Kind::Space || b == Kind::Space) return true;
    if (a == Kind::Stop) return b != Kind::Stop && b != Kind::Close;
    if (b == Kind::Open) return a != Kind::Open;
    // The polite お and ご belong to the word they come before (お題, ご飯).
    if (b == Kind::Kanji && (text.at(i - 1) == QChar(0x304a) || text.at(i - 1) == QChar(0x3054))) return false;
    if (a == Kind::Hiragana && (b == Kind::Kanji || b == Kind::Katakana || b == Kind::Latin)) {
        // The end of a kana run: a new word begins, unless the run is a single kana that is
        // no particle (likely part of the word it ends).
        qsizetype start = i - 1;
        while (start > 0 && kindOf(text.at(start - 1)) == Kind::Hiragana) --start;
        return i - start >= 2 || isParticle(text.at(i - 1));
    }
    if ((a == Kind::Katakana && b == Kind::Kanji) || (a == Kind::Kanji && b == Kind::Katakana)) return true;
    return false;
}

// Pairs Qt would break anyway only where the rules above allow it; elsewhere (latin words,
// other scripts) its own rules stand.
bool isJapanese(Kind k) { return k == Kind::Kanji || k == Kind::Hiragana || k == Kind::Katakana; }

} // namespace

QStringList phrases(const QString& text)
{
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (breakBefore(text, i)) {
            out << text.mid(start, i - start);
            start = i;
        }
    if (start < text.size()) out << text.mid(start);
    return out;
}

QString phrased(const QString& text, const QFontMetricsF& metrics, qreal width)
{
    QString out;
    out.reserve(text.size() * 2);
    for (const QString& piece : phrases(text)) {
        bool japanese = false;
        for (QChar c : piece) japanese = japanese || isJapanese(kindOf(c));
        if (!japanese || piece.size() < 2 || metrics.horizontalAdvance(piece) > width) {
            out += piece;
            continue;
        }
        for (qsizetype i = 0; i < piece.size(); ++i) {
            // Surrogate pairs stay together by themselves.
            if (i > 0 && !piece.at(i).isLowSurrogate()) out += kWordJoiner;
            out += piece.at(i);
        }
    }
    return out;
}

} // namespace ui
