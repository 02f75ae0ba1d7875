// The result: the two words and the wolves, then one row per player, and the template of
// those rows.
#include "ScreenLayout.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <tuple>
#include <utility>

#include "GameSceneLayout.h"
#include "scenes/Dialogs.h"
#include "engine/Engine.h"
#include "screens/LeaveWhenRead.h"
#include "screens/ResultPresenter.h"
#include "screens/ResultReveal.h"
#include "screens/ui/Button.h"
#include "screens/ui/FadeBox.h"
#include "screens/ui/Style.h"
#include "screens/ui/AdaptiveRow.h"
#include "screens/ui/FitLabel.h"
#include "screens/ui/Glyph.h"

namespace layout {

using ui::label;

ResultView* buildResult(GameSceneRefs& refs)
{
    QVBoxLayout* v = nullptr;
    QWidget* p = nullptr;
    refs.result = screenPanel(refs, QStringLiteral("Result"), &v, &p, 12);
    headingRow(p, v, QStringLiteral("結果"), muteButton(p));

    // The headline: the two words side by side, the wolves' marked, then the wolves' names.
    ResultReveal::Parts parts;
    QBoxLayout* hv = nullptr;
    parts.headline = ui::card(p, &hv, 8);
    parts.headline->setObjectName(QStringLiteral("Headline"));
    hv->setContentsMargins(16, 14, 16, 14);
    auto* words = new QHBoxLayout;
    words->setSpacing(10);
    auto wordColumn = [&](ui::Glyph::Kind kind, const QString& caption, const char* role) {
        auto* col = new QVBoxLayout;
        col->setSpacing(2);
        auto* tag = new QHBoxLayout;
        tag->setSpacing(6);
        tag->addStretch(1);
        tag->addWidget(new ui::Glyph(kind, 26, parts.headline));
        QLabel* t = label(parts.headline, caption, role);
        t->setWordWrap(false);
        tag->addWidget(t);
        tag->addStretch(1);
        col->addLayout(tag);
        auto* word = new ui::FitLabel(QString(), 34, 16, parts.headline);
        word->setProperty("role", "word");
        word->setFont(ui::font(34, true));
        // The word's reading small above it, as on the reveal, in a strip of the word's box
        // kept for it: the strip stays when a word has no kanji, so the two words stand
        // level whichever of them has a reading.
        constexpr int readingStrip = 20;
        word->setContentsMargins(0, readingStrip, 0, 0);
        word->setMinimumHeight(56 + readingStrip);
        word->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        auto* reading = new QLabel(word);
        reading->setProperty("role", "rowReading");
        word->setRuby(reading, 15, 10);
        col->addWidget(word);
        words->addLayout(col, 1);
        return std::pair<QLabel*, QLabel*>{word, reading};
    };
    std::tie(parts.wolfWord, parts.wolfReading) = wordColumn(ui::Glyph::Kind::Wolf, QStringLiteral("ウルフのお題"), "wolfTag");
    parts.wolfWord->setObjectName(QStringLiteral("WolfWord"));
    parts.wolfReading->setObjectName(QStringLiteral("WolfReading"));
    std::tie(parts.citizenWord, parts.citizenReading) =
        wordColumn(ui::Glyph::Kind::Citizen, QStringLiteral("市民のお題"), "citizenTag");
    parts.citizenWord->setObjectName(QStringLiteral("CitizenWord"));
    parts.citizenReading->setObjectName(QStringLiteral("CitizenReading"));
    hv->addLayout(words);
    parts.wolves = new ui::FadeBox(parts.headline);
    QWidget* wolvesLine = parts.wolves->content();
    auto* wl = new QHBoxLayout(wolvesLine);
    wl->setContentsMargins(0, 4, 0, 0);
    // The names beside the caption, or under it where a name would not fit beside it.
    auto* wolvesRow = new ui::AdaptiveRow(wolvesLine, 8);
    wl->addWidget(wolvesRow);
    QLabel* wolvesCaption = label(wolvesRow, QStringLiteral("ウルフは"), "caption");
    wolvesCaption->setWordWrap(false);
    wolvesCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    wolvesRow->addPart(wolvesCaption, 0);
    parts.wolfNames = label(wolvesRow, QString(), "rowName");
    parts.wolfNames->setObjectName(QStringLiteral("WolfNames"));
    wolvesRow->addPart(parts.wolfNames, 1);
    hv->addWidget(parts.wolves);
    v->addWidget(parts.headline);

    QScrollArea* list = ui::scrollList(p, nullptr, 8);
    v->addWidget(list, 1);
    // The keyboard starts on the list, which Enter leaves alone (it shows every row at once,
    // as a tap does): a second Enter after the wolf selection's must not leave the result.
    list->setFocusPolicy(Qt::StrongFocus);
    list->setAccessibleName(QStringLiteral("結果の一覧"));
    ui::focusOnShow(refs.result, list);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto* ok = named(bigButton(p, buttons, QStringLiteral("OK"), "secondary", 68, nullptr, QStringLiteral("OK（設定に戻る）")), "OKButton");
    auto* retry = named(bigButton(p, buttons, QStringLiteral("もう一度"), "primary", 68, nullptr, QStringLiteral("もう一度（同じメンバーで）")),
                        "RetryButton");
    buttons->setStretch(0, 2);
    buttons->setStretch(1, 3);
    v->addLayout(buttons);
    auto* view = engine::addComponent<ResultView>(refs.result);
    engine::addComponent<ResultReveal>(refs.result, view, parts);
    engine::addComponent<LeaveWhenRead>(refs.result, QList<QAbstractButton*>{ok, retry});
    return view;
}

// The template of a result row: "name (role)" on the left, the word on the right.
QWidget* buildResultPlayerContent(QWidget* parent)
{
    auto* row = ui::panel(parent, QStringLiteral("ResultPlayerContent"), "row");
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(14, 12, 16, 12);
    h->setSpacing(10);
    // A wolf's or a citizen's mark, so the two differ without their colours.
    h->addWidget(new ui::Glyph(ui::Glyph::Kind::RowRole, 28, row), 0, Qt::AlignVCenter);
    // Name and word side by side; in a narrow window the word goes under the name.
    auto* parts = new ui::AdaptiveRow(row, 8);
    h->addWidget(parts);
    QLabel* player = label(parts, QString(), "rowName");
    player->setObjectName(QStringLiteral("PlayerText"));
    player->setMinimumWidth(200);
    // The word with its reading in smaller type above it (hidden for a word without kanji).
    auto* wordBox = new QWidget(parts);
    auto* wv = new QVBoxLayout(wordBox);
    wv->setContentsMargins(0, 0, 0, 0);
    wv->setSpacing(0);
    QLabel* reading = label(wordBox, QString(), "rowReading");
    reading->setObjectName(QStringLiteral("ThemeReadingText"));
    reading->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    reading->hide();
    wv->addWidget(reading);
    QLabel* theme = label(wordBox, QString(), "rowWord");
    theme->setObjectName(QStringLiteral("ThemeText"));
    theme->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    wv->addWidget(theme);
    // Side by side, the word as wide as it is on one line (a long one such as 友達以上恋人未満
    // too) and the name the rest: a short word leaves a long name its whole line.
    parts->addPart(player, 1);
    parts->addPart(wordBox, 0);
    row->setMinimumHeight(60);
    engine::addComponent<ResultPlayerContent>(row);
    return row;
}

} // namespace layout
