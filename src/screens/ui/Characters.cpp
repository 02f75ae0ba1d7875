#include "Characters.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace ui {

namespace {

// A regional indicator (the half of a flag) at `at`, which takes two UTF-16 units.
bool isRegionalIndicator(const QString& text, qsizetype at)
{
    return at + 1 < text.size() && text.at(at).unicode() == 0xd83c && text.at(at + 1).unicode() >= 0xdde6 &&
           text.at(at + 1).unicode() <= 0xddff;
}

} // namespace

QList<qsizetype> characterBoundaries(const QString& text)
{
    QList<qsizetype> at{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) at.append(end);
    // Qt's finder pairs the regional indicators of flags wrongly where they follow an emoji
    // (👧🇯🇵🇺🇸 as 👧 🇯 🇵🇺 🇸): in each run of them, they are paired here again, two by two
    // from the run's start, as the flags were typed.
    for (qsizetype run = 0; run < text.size();) {
        if (!isRegionalIndicator(text, run)) {
            ++run;
            continue;
        }
        qsizetype end = run;
        while (isRegionalIndicator(text, end)) end += 2;
        at.removeIf([&](qsizetype b) { return b > run && b < end; });
        for (qsizetype pair = run + 4; pair < end; pair += 4) at.append(pair);
        run = end;
    }
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    return at;
}

QString withoutControls(QString text, bool keepLineFeeds)
{
    text.removeIf([keepLineFeeds](QChar c) {
        const char16_t u = c.unicode();
        if (keepLineFeeds && u == u'\n') return false;
        const QChar::Category kind = c.category();
        return kind == QChar::Other_Control || kind == QChar::Separator_Line || kind == QChar::Separator_Paragraph
            || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069)
            // Marks that only steer the direction of the text around them, and invisible
            // spaces (a zero-width one, a byte-order mark): a text would carry them unseen.
            || u == 0x061C || u == 0x200E || u == 0x200F || u == 0x200B || u == 0xFEFF;
    });
    return text;
}

int characterCount(const QString& text) { return int(characterBoundaries(text).size() - 1); }

} // namespace ui
