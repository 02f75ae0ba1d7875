#include "Phrases.h"

#include <QFontMetricsF>

#include "Characters.h"

namespace ui {

namespace {

constexpr QChar kWordJoiner(0x2060);
constexpr QChar kZeroWidthSpace(0x200B);

enum class Kind { Space, Kanji, Hiragana, Katakana, Open, Close, Stop, Latin, Other };

Kind kindOf(char32_t u)
{
    if (QChar::isSpace(u) || u == kZeroWidthSpace.unicode()) return Kind::Space;
    if ((u >= 0x4e00 && u <= 0x9fff) || (u >= 0x3400 && u <= 0x4dbf) || u == 0x3005 || (u >= 0xf900 && u <= 0xfaff) ||
        (u >= 0x20000 && u <= 0x3ffff)) // the kanji beyond the first plane (𠮷)
        return Kind::Kanji;
    if (u >= 0x3041 && u <= 0x309f) return Kind::Hiragana;
    if (u == 0x30fb) return Kind::Stop; // the middle dot between the parts of a name
    if ((u >= 0x30a0 && u <= 0x30ff) || (u >= 0x31f0 && u <= 0x31ff)) return Kind::Katakana;
    if (u == 0x300c || u == 0x300e || u == 0xff08 || u == 0x3010 || u == 0x300a || u == '(') return Kind::Open;
    if (u == 0x300d || u == 0x300f || u == 0xff09 || u == 0x3011 || u == 0x300b || u == ')') return Kind::Close;
    if (u == 0x3001 || u == 0x3002 || u == 0xff01 || u == 0xff1f || u == 0xff0c || u == 0xff0e || u == 0x2026 || u == '!' || u == '?' ||
        u == ',' || u == '.')
        return Kind::Stop;
    if (QChar::isLetterOrNumber(u) && u < 0x2e80) return Kind::Latin;
    return Kind::Other;
}

// One user-perceived character: where it starts in the text, and its first code point,
// which says what kind of character it is (the marks and modifiers after it do not).
struct Character {
    qsizetype start;
    char32_t first;
    Kind kind;
};

QList<Character> charactersOf(const QString& text)
{
    QList<Character> out;
    const QList<qsizetype> bounds = characterBoundaries(text);
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
        const qsizetype start = bounds.at(i);
        char32_t first = text.at(start).unicode();
        if (text.at(start).isHighSurrogate() && start + 1 < text.size() && text.at(start + 1).isLowSurrogate())
            first = QChar::surrogateToUcs4(text.at(start), text.at(start + 1));
        out.append({start, first, kindOf(first)});
    }
    return out;
}

// Particles that end a phrase even alone after a kanji (人に / 画面が), unlike a prefix (お題).
bool isParticle(char32_t c) { return c < 0x10000 && QStringLiteral("がをにはでとのもへや").contains(QChar(char16_t(c))); }

// Whether a break is wanted between characters i - 1 and i.
bool breakBefore(const QList<Character>& chars, qsizetype i)
{
    const Kind a = chars.at(i - 1).kind, b = chars.at(i).kind;
    const char32_t before = chars.at(i - 1).first;
    if (a == Kind::Space || b == Kind::Space) return true;
    if (a == Kind::Stop) return b != Kind::Stop && b != Kind::Close;
    // After a closing bracket a new phrase begins, unless a particle follows (「ウルフ」を).
    if (a == Kind::Close && (b == Kind::Kanji || b == Kind::Katakana)) return true;
    if (b == Kind::Open) return a != Kind::Open;
    // The polite お and ご belong to the word they come before (お題, ご飯).
    if (b == Kind::Kanji && (before == 0x304a || before == 0x3054)) return false;
    if (a == Kind::Hiragana && (b == Kind::Kanji || b == Kind::Katakana || b == Kind::Latin)) {
        // The end of a kana run: a new word begins, unless the run is a single kana that is
        // no particle (likely part of the word it ends).
        qsizetype start = i - 1;
        while (start > 0 && chars.at(start - 1).kind == Kind::Hiragana) --start;
        return i - start >= 2 || isParticle(before);
    }
    if ((a == Kind::Katakana && b == Kind::Kanji) || (a == Kind::Kanji && b == Kind::Katakana)) return true;
    return false;
}

// Pairs Qt would break anyway only where the rules above allow it; elsewhere (latin words,
// other scripts) its own rules stand.
bool isJapanese(Kind k) { return k == Kind::Kanji || k == Kind::Hiragana || k == Kind::Katakana; }

struct Piece {
    QString text;
    bool whole; // a player's name: held together whatever its script
    QList<Character> chars; // its characters, each start within the piece
};

// The characters from..to of `chars`, which start in a text at `offset`, as a piece of
// that text has them.
QList<Character> slice(const QList<Character>& chars, qsizetype from, qsizetype to, qsizetype offset)
{
    QList<Character> out = chars.mid(from, to - from);
    for (Character& c : out) c.start -= offset;
    return out;
}

void cut(const QString& text, QList<Piece>& out)
{
    const QList<Character> chars = charactersOf(text);
    qsizetype first = 0; // the piece's first character
    for (qsizetype i = 1; i < chars.size(); ++i)
        if (breakBefore(chars, i)) {
            const qsizetype start = chars.at(first).start;
            out.append({text.mid(start, chars.at(i).start - start), false, slice(chars, first, i, start)});
            first = i;
        }
    if (first < chars.size()) {
        const qsizetype start = chars.at(first).start;
        out.append({text.mid(start), false, slice(chars, first, chars.size(), start)});
    }
}

QList<Piece> piecesOf(const TextParts& parts)
{
    QList<Piece> out;
    for (const TextPart& part : parts) {
        if (part.text.isEmpty()) continue;
        if (part.whole) out.append({part.text, true, charactersOf(part.text)});
        else cut(part.text, out);
    }
    return out;
}

QStringList texts(const QList<Piece>& pieces)
{
    QStringList out;
    for (const Piece& piece : pieces) out << piece.text;
    return out;
}

QString phrasedPieces(const QList<Piece>& pieces, const QFontMetricsF& metrics, qreal width)
{
    QString out;
    for (const Piece& piece : pieces) out.reserve(out.size() + 2 * piece.text.size());
    for (const Piece& piece : pieces) {
        const QList<Character>& chars = piece.chars;
        bool japanese = false;
        for (const Character& c : chars) japanese = japanese || isJapanese(c.kind);
        if (!(piece.whole || japanese) || chars.size() < 2 || metrics.horizontalAdvance(piece.text) > width) {
            out += piece.text;
            continue;
        }
        // Joiners only between characters: one between the parts of an emoji would draw
        // them apart (a thumb and a brown square, a flag as two letters).
        for (qsizetype i = 0; i < chars.size(); ++i) {
            const qsizetype end = i + 1 < chars.size() ? chars.at(i + 1).start : piece.text.size();
            QString character = piece.text.mid(chars.at(i).start, end - chars.at(i).start);
            // A space inside a name holds too (a joiner beside it may not be enough for the
            // line breaker, which breaks after spaces by their own rule).
            if (character == QLatin1String(" ")) character = QChar(0xA0);
            if (i > 0) out += kWordJoiner;
            out += character;
        }
    }
    return out;
}

} // namespace

QStringList phrases(const QString& text) { return phrases(TextParts{{text, false}}); }

QStringList phrases(const TextParts& parts) { return texts(piecesOf(parts)); }

QString phrased(const QString& text, const QFontMetricsF& metrics, qreal width)
{
    return phrased(TextParts{{text, false}}, metrics, width);
}

namespace {

// A line break that ends a sentence, or stands next to an empty line, is the text's own and
// always holds. One in the middle of a sentence (after a comma, between a phrase and the
// next) only places the break where the line is wide enough for both halves: once either
// half needs wrapping anyway, keeping it too leaves a stub of a few characters on a line of
// its own (…ウルフだと / 思う人を / みんなで…).
bool endsSentence(QChar c)
{
    return QStringView(u"。！？!?…").contains(c);
}

// `parts` with the soft line breaks of every sentence that does not fit line by line at
// `width` turned into a mere chance to break: nothing between Japanese, a space between
// Latin words.
TextParts withSoftBreaksFitted(const TextParts& parts, const QFontMetricsF& metrics, qreal width)
{
    QString text;
    for (const TextPart& part : parts) text += part.text;
    if (!text.contains(QLatin1Char('\n'))) return parts;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // soft[i]: the break after line i is soft.
    QList<bool> soft(lines.size() - 1);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        soft[i] = !lines[i].isEmpty() && !lines[i + 1].isEmpty() && !endsSentence(lines[i].back());
    QList<bool> loosen(soft.size(), false);
    for (qsizetype first = 0; first < lines.size();) {
        qsizetype last = first;
        while (last < soft.size() && soft[last]) ++last;
        bool overflows = false;
        for (qsizetype i = first; i <= last && !overflows; ++i) overflows = metrics.horizontalAdvance(lines[i]) > width;
        if (overflows)
            for (qsizetype i = first; i < last; ++i) loosen[i] = true;
        first = last + 1;
    }
    if (!loosen.contains(true)) return parts;
    TextParts out = parts;
    qsizetype line = 0;
    for (TextPart& part : out)
        for (qsizetype i = 0; i < part.text.size(); ++i) {
            if (part.text.at(i) != QLatin1Char('\n')) continue;
            if (loosen[line]) {
                const QString& before = lines[line];
                const QString& after = lines[line + 1];
                const bool latin = before.back().unicode() < 0x2e80 && !before.back().isSpace() && after.front().unicode() < 0x2e80 &&
                                   !after.front().isSpace();
                part.text[i] = latin ? QChar(0x20) : kZeroWidthSpace;
            }
            ++line;
        }
    return out;
}

} // namespace

QString phrased(const TextParts& parts, const QFontMetricsF& metrics, qreal width)
{
    return phrasedPieces(piecesOf(withSoftBreaksFitted(parts, metrics, width)), metrics, width);
}

} // namespace ui
