// The theme reveal: the ready, learn and game start sub-panels, and the dialog back to the
// settings.
#include "ScreenLayout.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <algorithm>

#include "GameSceneLayout.h"
#include "engine/Engine.h"
#include "scenes/Dialogs.h"
#include "screens/FirstSpeaker.h"
#include "screens/HoldPress.h"
#include "screens/RevealProgress.h"
#include "screens/ShowThemePresenter.h"
#include "screens/ui/HoldButton.h"
#include "screens/ui/FillLayout.h"
#include "screens/ui/Style.h"
#include "screens/ui/FitLabel.h"
#include "screens/ui/Glyph.h"
#include "screens/ui/Image.h"

namespace layout {

using ui::button;
using ui::label;

namespace {

constexpr int kLearnButtonHeight = 80;

// The prompt of whose turn it is: its first line (the name, with が) as large as fits, the
// rest in a smaller size under it. The label's text stays the whole prompt.
class NamePrompt : public QLabel {
public:
    static constexpr int kNamePixels = 72; // as large as fits, down to the rest's size
    static constexpr int kRestPixels = 22;
    explicit NamePrompt(QWidget* parent) : QLabel(parent)
    {
        setAlignment(Qt::AlignCenter);
        setTextFormat(Qt::PlainText); // a name is shown as typed, markup and all
        setProperty("fitsText", true); // sizes its own type to the room, as a FitLabel does
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QString all = text();
        if (all.isEmpty()) return;
        const qsizetype cut = all.indexOf(QLatin1Char('\n'));
        const QString first = cut < 0 ? all : all.left(cut);
        const QString rest = cut < 0 ? QString() : all.mid(cut + 1);
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        QFont small = font();
        small.setPixelSize(kRestPixels);
        const int restHeight = rest.isEmpty() ? 0 : QFontMetrics(small).height() + 4;
        const QRect box = contentsRect();
        // The name shrinks until it fits on its line, down to the size of the rest.
        QFont big = font();
        for (int px = kNamePixels; px > kRestPixels; px -= 2) {
            big.setPixelSize(px);
            const QFontMetrics m(big);
            if (m.horizontalAdvance(first) <= box.width() && m.height() <= box.height() - restHeight) break;
        }
        const QFontMetrics bm(big);
        const int total = bm.height() + restHeight;
        int y = box.top() + (box.height() - total) / 2;
        p.setFont(big);
        p.drawText(QRect(box.left(), y, box.width(), bm.height()), Qt::AlignCenter, bm.elidedText(first, Qt::ElideRight, box.width()));
        y += bm.height() + 4;
        if (!rest.isEmpty()) {
            p.setFont(small);
            p.drawText(QRect(box.left(), y, box.width(), restHeight), Qt::AlignHCenter | Qt::AlignTop, rest);
        }
    }
};

// Empty room as tall as another widget wants to be (plus `extra`): the place of a button on
// another sub-panel of the same stage.
class BandOf : public QWidget {
public:
    explicit BandOf(QWidget* parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); }
    void follow(QWidget* other, int extra)
    {
        other_ = other;
        extra_ = extra;
        updateGeometry();
    }
    QSize sizeHint() const override { return QSize(0, other_ ? std::max(other_->sizeHint().height(), other_->minimumHeight()) + extra_ : 0); }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    QPointer<QWidget> other_;
    int extra_ = 0;
};

// One of the reveal's sub-panels, stacked with the others in `stage`.
QWidget* stagePanel(QWidget* stage, const QString& name, QVBoxLayout** layout)
{
    QWidget* panel = ui::panel(stage, name);
    ui::fill(stage, panel);
    *layout = new QVBoxLayout(panel);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(14);
    return panel;
}

} // namespace

ShowThemeView* buildShowTheme(GameSceneRefs& refs, QWidget** dialog)
{
    QVBoxLayout* v = nullptr;
    QWidget* p = nullptr;
    refs.showTheme = screenPanel(refs, QStringLiteral("ShowTheme"), &v, &p, 14);

    // No heading: the prompt below says what this screen is; the top keeps only the way out.
    auto* changeQuestion = named(button(p, QStringLiteral("お題を変える"), "quiet"), "ChangeQuestiongButton");
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(muteButton(p));
    top->addStretch(1);
    top->addWidget(changeQuestion);
    v->addLayout(top);

    // Whose turn it is, the name larger than anything else on the screen: the moment the
    // device is handed on, it says to whom.
    auto* player = named(new NamePrompt(p), "PlayerText");
    player->setProperty("role", "prompt");
    player->setFont(ui::font(NamePrompt::kNamePixels, true));
    player->setMinimumHeight(130);
    player->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    v->addWidget(player);

    // The three sub-panels share one place; only one shows at a time.
    auto* stage = new QWidget(p);
    stage->setObjectName(QStringLiteral("Stage"));
    v->addWidget(stage, 1);
    QVBoxLayout* sv = nullptr;
    QBoxLayout* cv = nullptr;

    // Ready: whose turn it is; nothing of the word. The show button reveals only when held
    // (a tap, a double tap, a key pressed again at any tempo shows nothing), and it lies above
    // the band at the bottom where the learn button and the buttons that open this screen
    // (setting complete, retry) are: see the rule in ScreenLayout.h.
    QWidget* ready = stagePanel(stage, QStringLiteral("Ready"), &sv);
    ui::Image* readyCard = glyphCard(ready, sv, ui::Glyph::Kind::PrivatePhone, 112, &cv);
    sv->setStretchFactor(readyCard, 1);
    readyCard->setObjectName(QStringLiteral("ReadyCard"));
    hideWhenShort(stage, readyCard->findChild<ui::Glyph*>(), 560);
    // Where the round stands: which player of how many.
    QLabel* progress = label(readyCard, QString(), "progress");
    progress->setObjectName(QStringLiteral("RevealProgress"));
    progress->setAlignment(Qt::AlignCenter);
    progress->setWordWrap(false);
    cv->insertWidget(0, progress, 0, Qt::AlignHCenter);
    // The card fills the room down to the learn button's band; the picture floats in it.
    cv->insertStretch(1, 1);
    cv->addStretch(1);
    named(centred(readyCard, cv, QStringLiteral("まわりの人に見えないようにして、\nボタンを長押ししてください。"), "caption"),
          "ReadyThemeText");
    cv->addSpacing(2); // more would squeeze the picture onto the text on a small phone
    auto* show = named(new ui::HoldButton(QStringLiteral("長押しで見る"), readyCard), "ShowButton");
    show->setProperty("role", "primary");
    show->setAccessibleName(QStringLiteral("見る（長押し）"));
    show->setMinimumHeight(72);
    cv->addWidget(show);
    engine::addComponent<HoldPress>(show);
    // The card sits low, above the learn button's band: the dialog's buttons, in the middle
    // of the screen, lie above it.
    auto* learnBand = new BandOf(ready);
    sv->addWidget(learnBand);
    // The device has just been handed on: the keyboard starts on the card, where Enter does
    // nothing, never on the show button (a second Enter after the learn button would
    // otherwise start the next player's reveal). Tab goes on to the show button.
    readyCard->setFocusPolicy(Qt::TabFocus);
    ui::focusOnShow(ready, readyCard);

    // Learn: the word, very large.
    QWidget* learn = stagePanel(stage, QStringLiteral("Learn"), &sv);
    ui::Image* wordCard = ui::card(learn, &cv, 6);
    cv->setContentsMargins(18, 22, 18, 22);
    // The card's title, with where the round stands (n / N) beside it: still whose turn it
    // is while the word shows.
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addStretch(1);
    QLabel* cardTitle = label(wordCard, QStringLiteral("あなたのお題"), "cardTitle");
    cardTitle->setWordWrap(false);
    titleRow->addWidget(cardTitle, 0, Qt::AlignVCenter);
    QLabel* learnProgress = label(wordCard, QString(), "progress");
    learnProgress->setObjectName(QStringLiteral("LearnProgress"));
    learnProgress->setAlignment(Qt::AlignCenter);
    learnProgress->setWordWrap(false);
    titleRow->addWidget(learnProgress, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    cv->addLayout(titleRow);
    auto* word = named(new ui::FitLabel(QString(), 84, 30, wordCard), "ThemeText");
    word->setProperty("role", "word");
    word->setFont(ui::font(84, true));
    // Room for a long word on two lines and its reading; no more, or on a small phone the
    // word's box runs under the caption below it.
    word->setMinimumHeight(180);
    // The reading of a word with kanji, small above it, so a child (or anyone unsure of a
    // rare reading) can say their own word.
    auto* reading = new QLabel(word);
    reading->setObjectName(QStringLiteral("ThemeReadingText"));
    reading->setProperty("role", "reading");
    word->setRuby(reading, 26, 15);
    cv->addWidget(word, 1);
    centred(wordCard, cv, QStringLiteral("覚えたら「覚えた」を押して、\n次の人に渡してください。"), "caption");
    sv->addWidget(wordCard, 1);
    // Not the show button's look either: the two must never read as one button pressed twice.
    learnBand->follow(named(bigButton(learn, sv, QStringLiteral("覚えた"), "secondary", kLearnButtonHeight, learn), "LearnButton"), sv->spacing());

    // Game start: everyone has seen their word.
    QWidget* gameStart = stagePanel(stage, QStringLiteral("GameStart"), &sv);
    sv->addStretch(1);
    ui::Image* doneCard = glyphCard(gameStart, sv, ui::Glyph::Kind::Done, 72, &cv);
    hideWhenShort(stage, doneCard->findChild<ui::Glyph*>(), 460);
    centred(doneCard, cv, QStringLiteral("全員がお題を確認しました"), "dialogCaption");
    centred(doneCard, cv, QStringLiteral("準備ができたら話し合いを始めましょう。"), "caption");
    // Who begins, on one line under a rule.
    auto* rule = new QFrame(doneCard);
    rule->setObjectName(QStringLiteral("Rule"));
    rule->setFixedHeight(2);
    cv->addSpacing(4);
    cv->addWidget(rule);
    auto* firstRow = new QHBoxLayout;
    firstRow->setSpacing(12);
    QLabel* firstCaption = label(doneCard, QStringLiteral("最初に話す人"), "cardTitle");
    firstCaption->setWordWrap(false);
    firstRow->addWidget(firstCaption, 0, Qt::AlignVCenter);
    auto* firstName = new ui::FitLabel(QString(), 32, 18, doneCard);
    firstName->setObjectName(QStringLiteral("FirstSpeaker"));
    firstName->setProperty("role", "word");
    firstName->setFont(ui::font(32, true));
    firstName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    firstName->setMinimumHeight(48);
    firstName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    firstRow->addWidget(firstName, 1);
    cv->addLayout(firstRow);
    sv->addStretch(1);
    named(bigButton(gameStart, sv, QStringLiteral("ゲームスタート"), "primary", 80, gameStart), "GameStartButton");
    named(bigButton(gameStart, sv, QStringLiteral("設定に戻る"), "secondary", 48), "CancelGameStartButton");

    engine::setActive(learn, false);
    engine::setActive(gameStart, false);

    *dialog = ui::yesNoDialog(refs.showTheme, QStringLiteral("設定画面に戻りますか？\nお題は引き直しになります。"), QStringLiteral("はい"),
                              QStringLiteral("いいえ"));
    auto* view = engine::addComponent<ShowThemeView>(refs.showTheme);
    // Before the presenter, whose start-up shows the first ready sub-panel.
    engine::addComponent<RevealProgress>(refs.showTheme, view, QList<QLabel*>{progress, learnProgress}, readyCard);
    engine::addComponent<FirstSpeaker>(refs.showTheme, view, firstName);
    return view;
}

} // namespace layout
