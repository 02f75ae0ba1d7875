// The theme reveal: the ready, learn and game start sub-panels, and the dialog back to the
// settings.
#include "ScreenLayout.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>

#include "GameMoments.h"
#include "GameSceneLayout.h"
#include "engine/Engine.h"
#include "scenes/Dialogs.h"
#include "screens/ShowThemePresenter.h"
#include "screens/ui/FillLayout.h"
#include "screens/ui/Style.h"
#include "screens/ui/Widgets.h"

namespace layout {

using ui::button;
using ui::label;

namespace {

// Hides a picture while the area it sits in is shorter than `minHeight`, so that in a small
// window the texts and buttons keep their room.
class HideWhenShort : public QObject {
public:
    HideWhenShort(QWidget* area, QWidget* picture, int minHeight) : QObject(picture), picture_(picture), minHeight_(minHeight)
    {
        area->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) picture_->setVisible(static_cast<QWidget*>(watched)->height() >= minHeight_);
        return false;
    }

private:
    QWidget* picture_;
    int minHeight_;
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

    auto* player = named(new ui::FitLabel(QString(), 36, 22, p), "PlayerText");
    player->setProperty("role", "prompt");
    player->setFont(ui::font(36, true));
    player->setMinimumHeight(130);
    player->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    v->addWidget(player);

    // The three sub-panels share one place; only one shows at a time.
    auto* stage = new QWidget(p);
    stage->setObjectName(QStringLiteral("Stage"));
    v->addWidget(stage, 1);
    QVBoxLayout* sv = nullptr;
    QBoxLayout* cv = nullptr;

    // Ready: whose turn it is; nothing of the word. The show button sits on the card in the
    // middle of the screen, away from the bottom edge where the learn button and the buttons
    // that open this screen (setting complete, retry) are: a hurried second tap there finds
    // nothing to show.
    QWidget* ready = stagePanel(stage, QStringLiteral("Ready"), &sv);
    sv->addStretch(1);
    ui::Image* readyCard = glyphCard(ready, sv, ui::Glyph::Kind::PrivatePhone, 132, &cv);
    // Where the round stands: which player of how many.
    QLabel* progress = label(readyCard, QString(), "progress");
    progress->setObjectName(QStringLiteral("RevealProgress"));
    progress->setAlignment(Qt::AlignCenter);
    progress->setWordWrap(false);
    cv->insertWidget(0, progress, 0, Qt::AlignHCenter);
    named(centred(readyCard, cv, QStringLiteral("まわりの人に画面が見えないようにして、\n「見る」を押してください。"), "caption"),
          "ReadyThemeText");
    cv->addSpacing(2); // more would squeeze the picture onto the text on a small phone
    named(bigButton(readyCard, cv, QStringLiteral("見る"), "primary", 72, ready), "ShowButton");
    sv->addStretch(1);

    // Learn: the word, very large.
    QWidget* learn = stagePanel(stage, QStringLiteral("Learn"), &sv);
    ui::Image* wordCard = ui::card(learn, &cv, 6);
    cv->setContentsMargins(18, 22, 18, 22);
    centred(wordCard, cv, QStringLiteral("あなたのお題"), "cardTitle");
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
    named(bigButton(learn, sv, QStringLiteral("覚えた"), "secondary", 80, learn), "LearnButton");

    // Game start: everyone has seen their word.
    QWidget* gameStart = stagePanel(stage, QStringLiteral("GameStart"), &sv);
    sv->addStretch(1);
    ui::Image* doneCard = glyphCard(gameStart, sv, ui::Glyph::Kind::Done, 72, &cv);
    new HideWhenShort(stage, doneCard->findChild<ui::Glyph*>(), 460);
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
    engine::addComponent<RevealProgress>(refs.showTheme, view, progress);
    engine::addComponent<FirstSpeaker>(refs.showTheme, view, firstName);
    return view;
}

} // namespace layout
