#include "Characters.h"

#include <QTextBoundaryFinder>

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
    // Qt's finder splits a flag into its two halves where it follows an emoji (👧🇯🇵): the
    // regional indicators are paired again here, the first with the second of each pair.
    qsizetype halves = 0; // lone regional indicators in a row so far
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        const qsizetype start = at.back();
        const bool half = end - start == 2 && isRegionalIndicator(text, start);
        if (half && halves % 2 == 1) {
            at.back() = end;
            ++halves;
            continue;
        }
        halves = half ? halves + 1 : 0;
        at.append(end);
    }
    return at;
}

} // namespace ui
