#include "GameSceneLayout.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>

#include "ads/AdMobInterstitial.h"
#include "app/FrameServices.h"
#include "app/StartUp.h"
#include "engine/Engine.h"
#include "screens/Background.h"
#include "screens/GameSettingsPresenter.h"
#include "screens/HelpPresenter.h"
#include "screens/MenuDialog.h"
#include "screens/PlayerSettingPresenter.h"
#include "screens/SelectWolfPresenter.h"
#include "screens/ShowThemePresenter.h"
#include "screens/TalkHint.h"
#include "screens/TalkPresenter.h"
#include "screens/TitlePresenter.h"
#include "screens/ui/Backdrops.h"
#include "scenes/Dialogs.h"
#include "screens/ui/FillLayout.h"
#include "screens/ui/Style.h"
#include "screens/ui/Widgets.h"
#include "GameMoments.h"
#include "ScreenLayout.h"

namespace {

using ui::button;
using ui::label;

// Margins of every screen: room at the edges for thumbs, and for a phone's notch later.
constexpr int kSide = 24;
constexpr int kTop = 20;
constexpr int kBottom = 24;
// The widest a screen's content gets: in a wide window it stays a phone-like column.
constexpr int kColumn = 620;

// A screen panel filling the screens area, with a vertical layout for its content.
QWidget* screenPanel(GameSceneRefs& refs, const QString& name, QVBoxLayout** layout, QWidget** contentOut, int spacing = 16)
{
    // The panels exist from the start (see buildGameScene); their contents may come later.
    QWidget* panel = refs.screens->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    if (!panel) {
        panel = ui::panel(refs.screens, name);
        ui::fill(refs.screens, panel);
    }
    auto* v = new QVBoxLayout;
    v->setContentsMargins(kSide, kTop, kSide, kBottom);
    v->setSpacing(spacing);
    // The content sits in its own widget so a dialog can be stacked over it.
    auto* content = new QWidget(panel);
    content->setObjectName(QStringLiteral("Content"));
    content->setLayout(v);
    content->setMaximumWidth(kColumn);
    ui::fill(panel, content);
    *layout = v;
    *contentOut = content;
    return panel;
}

// A screen's title row: the heading centred between an optional button on each side.
QLabel* headingRow(QWidget* parent, QVBoxLayout* layout, const QString& heading, QWidget* left = nullptr, QWidget* right = nullptr)
{
    auto* title = new ui::FitLabel(heading, 30, 14, parent);
    title->setProperty("role", "heading");
    title->setFont(ui::font(30, true));
    title->setMinimumHeight(52);
    auto* bar = new ui::HeadingBar(title, left, right, parent);
    bar->setFixedHeight(52);
    layout->addWidget(bar);
    return title;
}

// A "−  value unit  +" stepper inside a card. Returns the value label.
QLabel* stepper(QWidget* card, QBoxLayout* into, QAbstractButton* minus, QAbstractButton* plus, const QString& unit)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(minus);
    row->addStretch(1);
    QLabel* value = label(card, QStringLiteral("0"), "value");
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setWordWrap(false);
    row->addWidget(value);
    if (!unit.isEmpty()) {
        QLabel* u = label(card, unit, "unit");
        u->setWordWrap(false);
        row->addWidget(u, 0, Qt::AlignBottom);
        u->setContentsMargins(0, 0, 0, 10);
    }
    row->addStretch(1);
    row->addWidget(plus);
    into->addLayout(row);
    return value;
}

// The sound switch of a screen played on (the sound bindings make it work, with the same
// stored setting as the title's).
QAbstractButton* muteButton(QWidget* parent)
{
    auto* mute = button(parent, QStringLiteral("♪ オン"), "quiet");
    mute->setObjectName(QStringLiteral("MuteButton"));
    return mute;
}

QLabel* cardTitle(QWidget* card, QBoxLayout* into, const QString& text)
{
    QLabel* t = label(card, text, "cardTitle");
    into->addWidget(t);
    return t;
}

// A centred text, added to a layout.
QLabel* centred(QWidget* parent, QBoxLayout* into, const QString& text, const char* role)
{
    QLabel* l = label(parent, text, role);
    l->setAlignment(Qt::AlignCenter);
    into->addWidget(l);
    return l;
}

// A tall main button, added to a layout; with `focusPanel`, it takes the keyboard focus
// each time that panel shows.
ui::Button* bigButton(QWidget* parent, QBoxLayout* into, const QString& caption, const char* role, int height,
                      QWidget* focusPanel = nullptr, const QString& accessibleName = {})
{
    ui::Button* b = button(parent, caption, role, accessibleName);
    b->setMinimumHeight(height);
    into->addWidget(b);
    if (focusPanel) ui::focusOnShow(focusPanel, b);
    return b;
}

// A card with a drawn picture at its top, added to a layout; `body` receives its layout.
ui::Image* glyphCard(QWidget* parent, QBoxLayout* into, ui::Glyph::Kind kind, int size, QBoxLayout** body)
{
    ui::Image* c = ui::card(parent, body, 10);
    (*body)->setContentsMargins(22, 26, 22, 26);
    (*body)->addWidget(new ui::Glyph(kind, size, c), 0, Qt::AlignHCenter);
    into->addWidget(c);
    return c;
}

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

// ---------------------------------------------------------------- title

TitleView* buildTitle(GameSceneRefs& refs)
{
    QVBoxLayout* v = nullptr;
    QWidget* p = nullptr;
    refs.title = screenPanel(refs, QStringLiteral("Title"), &v, &p, 14);
    v->setContentsMargins(36, 40, 36, 18);

    v->addSpacing(150);
    auto* logo = new ui::FitLabel(QStringLiteral("Oddword"), 68, 30, p);
    logo->setProperty("role", "logo");
    logo->setFont(ui::font(68, true));
    logo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    logo->setFixedHeight(96);
    v->addWidget(logo);
    auto* tagline = new ui::FitLabel(QStringLiteral("ひとりだけ、お題がちがう。\nみんなで遊ぶ ことばの人狼ゲーム"), 21, 14, p);
    tagline->setProperty("role", "tagline");
    tagline->setFont(ui::font(21));
    tagline->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    tagline->setFixedHeight(72);
    v->addWidget(tagline);
    v->addStretch(3);

    named(bigButton(p, v, QStringLiteral("はじめる"), "primary", 72, refs.title), "StartButton");
    v->addSpacing(6);
    v->addWidget(named(button(p, QStringLiteral("あそびかた"), "secondary"), "HelpButton"));
    auto* offers = new QHBoxLayout;
    offers->setSpacing(12);
    auto* addQuestion = named(button(p, QStringLiteral("問題を追加"), "secondary"), "AddQuestionButton");
    auto* deleteAd = named(button(p, QStringLiteral("広告を消す"), "secondary"), "DeleteAdButton");
    offers->addWidget(addQuestion);
    offers->addWidget(deleteAd);
    v->addLayout(offers);
    v->addStretch(1);
    auto* privacy = button(p, QStringLiteral("プライバシーポリシー"), "quiet");
    privacy->setObjectName(QStringLiteral("PrivacyPolicyButton"));
    v->addWidget(privacy, 0, Qt::AlignHCenter);
    refs.privacyPolicyButton = privacy;

    return engine::addComponent<TitleView>(refs.title);
}

// ---------------------------------------------------------------- game settings

GameSettingsView* buildGameSettings(GameSceneRefs& refs, QAbstractButton** rulesButton)
{
    QVBoxLayout* v = nullptr;
    QWidget* p = nullptr;
    refs.gameSettings = screenPanel(refs, QStringLiteral("GameSettings"), &v, &p, 12);

    headingRow(p, v, QStringLiteral("ゲーム設定"),
               named(button(p, QStringLiteral("‹ タイトル"), "quiet", QStringLiteral("タイトルに戻る")), "BackTitleButton"));

    // The settings scroll if the window is short; the two main buttons always stay in view.
    QWidget* list = nullptr;
    QScrollArea* scroll = ui::scrollList(p, &list, 16);
    auto* lv = static_cast<QVBoxLayout*>(list->layout());
    v->addWidget(scroll, 1);

    // Player count and talk time side by side (stacked in a narrow window).
    auto* pair = new ui::AdaptiveRow(list, 12);
    QBoxLayout* c1 = nullptr;
    ui::Image* playersCard = ui::card(list, &c1, 6);
    c1->setContentsMargins(14, 14, 14, 14);
    cardTitle(playersCard, c1, QStringLiteral("プレイヤー人数"));
    auto* playersMinus = named(button(playersCard, QStringLiteral("−"), "round", QStringLiteral("プレイヤーを減らす")), "PlayerNumMinusButton");
    auto* playersPlus = named(button(playersCard, QStringLiteral("+"), "round", QStringLiteral("プレイヤーを増やす")), "PlayerNumPlusButton");
    named(stepper(playersCard, c1, playersMinus, playersPlus, QStringLiteral("人")), "PlayerNumText");
    pair->addPart(playersCard);
    QBoxLayout* c4 = nullptr;
    ui::Image* timeCard = ui::card(list, &c4, 6);
    c4->setContentsMargins(14, 14, 14, 14);
    cardTitle(timeCard, c4, QStringLiteral("話し合いの時間"));
    auto* timeMinus = named(button(timeCard, QStringLiteral("−"), "round", QStringLiteral("話し合いの時間を減らす")), "TalkTimeMinusButton");
    auto* timePlus = named(button(timeCard, QStringLiteral("+"), "round", QStringLiteral("話し合いの時間を増やす")), "TalkTimePlusButton");
    named(stepper(timeCard, c4, timeMinus, timePlus, QStringLiteral("分")), "TalkTimeText");
    pair->addPart(timeCard);
    ui::addToList(list, pair);

    // Wolves and citizens.
    QBoxLayout* c2 = nullptr;
    ui::Image* splitCard = ui::card(list, &c2, 8);
    cardTitle(splitCard, c2, QStringLiteral("ウルフと市民の人数"));
    auto* split = new ui::AdaptiveRow(splitCard, 18);
    auto side = [&](const QString& name, const QString& accessible, const char* buttonName, const char* textName) {
        auto* col = new QHBoxLayout;
        col->setSpacing(6);
        QLabel* caption = label(splitCard, name, "caption");
        caption->setWordWrap(false);
        col->addWidget(caption);
        QLabel* text = named(label(splitCard, QStringLiteral("0"), "value"), textName);
        text->setWordWrap(false);
        text->setAlignment(Qt::AlignCenter);
        text->setMinimumWidth(54);
        col->addWidget(text, 1);
        col->addWidget(named(button(splitCard, QStringLiteral("+"), "round", accessible), buttonName));
        split->addPart(col);
    };
    side(QStringLiteral("ウルフ"), QStringLiteral("ウルフを増やす"), "MinorityPlayerNumButton", "MinorityPlayerNumText");
    side(QStringLiteral("市民"), QStringLiteral("市民を増やす"), "MajorityPlayerNumButton", "MajorityPlayerNumText");
    c2->addWidget(split);
    c2->addWidget(named(ui::toggle(splitCard, QStringLiteral("おまかせ（人数をランダムに）")), "OmakaseToggle"));
    ui::addToList(list, splitCard);

    // Category.
    QBoxLayout* c3 = nullptr;
    ui::Image* categoryCard = ui::card(list, &c3, 8);
    cardTitle(categoryCard, c3, QStringLiteral("お題のカテゴリ"));
    auto* categoryMinus = named(button(categoryCard, QStringLiteral("‹"), "round", QStringLiteral("前のカテゴリ")), "CategoryMinusButton");
    auto* categoryPlus = named(button(categoryCard, QStringLiteral("›"), "round", QStringLiteral("次のカテゴリ")), "CategoryPlusButton");
    auto* catRow = new QHBoxLayout;
    catRow->addWidget(categoryMinus);
    auto* category = named(new ui::FitLabel(QStringLiteral("すべて"), 32, 18, categoryCard), "CategoryText");
    category->setProperty("role", "word");
    category->setFont(ui::font(32, true));
    category->setMinimumHeight(56);
    category->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    catRow->addWidget(category, 1);
    catRow->addWidget(categoryPlus);
    c3->addLayout(catRow);
    c3->addWidget(named(ui::toggle(categoryCard, QStringLiteral("恋愛・少しアダルトもまぜる")), "LoveAdultCategoryToggle"));
    // Kept for the view's completeness; it has no behaviour, so players never see it.
    auto* categorySetting = named(button(categoryCard, QStringLiteral("カテゴリ"), "onCard"), "CategorySettingButton");
    c3->addWidget(categorySetting);
    engine::setActive(categorySetting, false);
    ui::addToList(list, categoryCard);

    auto* rules = button(list, QStringLiteral("ルールを見る"), "quiet");
    rules->setObjectName(QStringLiteral("RulesButton"));
    lv->insertWidget(lv->count() - 1, rules, 0, Qt::AlignHCenter); // above the list's closing stretch
    *rulesButton = rules;

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    named(bigButton(p, buttons, QStringLiteral("名前を入力"), "secondary", 64), "NameSettingButton");
    named(bigButton(p, buttons, QStringLiteral("設定完了"), "primary", 64, refs.gameSettings), "SettingCompleteButton");
    buttons->setStretch(0, 2);
    buttons->setStretch(1, 3);
    v->addLayout(buttons);

    return engine::addComponent<GameSettingsView>(refs.gameSettings);
}

// ---------------------------------------------------------------- player names

PlayerSettingView* buildPlayerSetting(GameSceneRefs& refs)
{
    QVBoxLayout* v = nullptr;
    QWidget* p = nullptr;
    refs.playerSetting = screenPanel(refs, QStringLiteral("PlayerSetting"), &v, &p, 12);
    headingRow(p, v, QStringLiteral("名前の入力"));
    centred(p, v, QStringLiteral("空欄のままなら、いまの名前のままです。"), "body");
    v->addWidget(ui::scrollList(p, nullptr, 10), 1);
    named(bigButton(p, v, QStringLiteral("OK"), "primary", 64, refs.playerSetting), "OKButton");
    return engine::addComponent<PlayerSettingView>(refs.playerSetting);
}

// The template of a name row: a name field (at most 12 characters) and a reset button.
QWidget* buildInputNameField(QWidget* parent)
{
    auto* row = ui::panel(parent, QStringLiteral("InputNameField"), "nameRow");
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(12, 10, 12, 10);
    h->setSpacing(10);
    auto* field = new ui::NameField(row);
    field->setObjectName(QStringLiteral("NameInputField"));
    field->setMaxCharacters(12);
    field->setAccessibleName(QStringLiteral("名前"));
    field->setMinimumHeight(52);
    h->addWidget(field, 1);
    auto* reset = button(row, QStringLiteral("リセット"), "onCard");
    reset->setObjectName(QStringLiteral("ResetButton"));
    reset->setMinimumHeight(52);
    h->addWidget(reset);
    QLabel* placeholder = field->placeholderLabel();
    placeholder->setObjectName(QStringLiteral("PlaceholderText"));
    auto* view = engine::addComponent<InputNameFieldView>(row);
    engine::addComponent<InputNameFieldPresenter>(row, view);
    return row;
}

// ---------------------------------------------------------------- theme reveal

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
    cv->addSpacing(6);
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
    word->setMinimumHeight(200);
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

// ---------------------------------------------------------------- talk

TalkView* buildTalk(GameSceneRefs& refs, QWidget** dialog, ui::Dial** dialOut)
{
    QVBoxLayout* v = nullptr;
    QWidget* p = nullptr;
    refs.talk = screenPanel(refs, QStringLiteral("Talk"), &v, &p, 14);

    auto* finish = named(button(p, QStringLiteral("終了"), "danger", QStringLiteral("ゲームを終了")), "FinishButton");
    headingRow(p, v, QStringLiteral("話し合い"), muteButton(p), finish);
    QLabel* hint = centred(p, v, TalkHint::Text(1, false), "body");
    hint->setObjectName(QStringLiteral("TalkHint"));
    engine::addComponent<TalkHint>(hint);
    v->addStretch(1);

    // The time on a round face, readable from across the table.
    auto* dial = new ui::Dial(p);
    dial->setObjectName(QStringLiteral("Dial"));
    // The dial sets the number's largest size as it grows; 132 px until it is laid out.
    auto* time = named(new ui::FitLabel(QStringLiteral("0:00"), 132, 40, dial), "TimeText");
    time->setProperty("role", "timer");
    time->setFont(ui::font(132, true));
    dial->setContent(time);
    v->addWidget(dial, 3);
    *dialOut = dial;

    auto* adjust = new QHBoxLayout;
    adjust->setSpacing(12);
    adjust->addWidget(named(button(p, QStringLiteral("−1分"), "secondary", QStringLiteral("1分減らす")), "TimeMinusButton"));
    adjust->addWidget(named(button(p, QStringLiteral("+1分"), "secondary", QStringLiteral("1分増やす")), "TimePlusButton"));
    v->addLayout(adjust);
    v->addStretch(1);

    auto* stop = named(bigButton(p, v, QStringLiteral("ストップ"), "primary", 76, refs.talk), "StopButton");
    auto* stopped = new QHBoxLayout;
    stopped->setSpacing(12);
    named(bigButton(p, stopped, QStringLiteral("話し合い終了"), "secondary", 76), "TalkFinishButton");
    auto* resume = named(bigButton(p, stopped, QStringLiteral("再開"), "primary", 76), "TalkResumeButton");
    v->addLayout(stopped);
    // The focus follows the button that takes the stop button's place, and comes back with
    // it: a second Enter must not find the end of the talk.
    ui::focusOnShow(resume, resume);
    ui::focusOnShow(stop, stop);
    // A shortcut for trying the game out: three seconds left. Not shown to players.
    auto* debug = named(button(p, QStringLiteral("残り3秒"), "quiet"), "DebugButton");
    v->addWidget(debug, 0, Qt::AlignHCenter);
    engine::setActive(debug, false);

    *dialog = ui::yesNoDialog(refs.talk, QStringLiteral("ゲームを終了して\n設定画面に戻りますか？"), QStringLiteral("はい"),
                              QStringLiteral("いいえ"));
    return engine::addComponent<TalkView>(refs.talk);
}

// ---------------------------------------------------------------- wolf selection, result

SelectWolfView* buildSelectWolf(GameSceneRefs& refs)
{
    QVBoxLayout* v = nullptr;
    QWidget* p = nullptr;
    refs.selectWolf = screenPanel(refs, QStringLiteral("SelectWolf"), &v, &p, 16);
    headingRow(p, v, QStringLiteral("話し合い終了"));
    v->addStretch(1);
    QBoxLayout* cv = nullptr;
    ui::Image* c = glyphCard(p, v, ui::Glyph::Kind::Moon, 110, &cv);
    auto* who = new ui::FitLabel(QStringLiteral("ウルフは誰？"), 52, 26, c);
    who->setProperty("role", "word");
    who->setFont(ui::font(52, true));
    who->setMinimumHeight(76);
    who->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    cv->addWidget(who);
    centred(c, cv, QStringLiteral("「せーの」で、ウルフだと思う人を\nみんなでいっせいに指さしてください。"), "caption");
    v->addStretch(1);
    named(bigButton(p, v, QStringLiteral("結果を見る"), "primary", 76, refs.selectWolf), "OKButton");
    named(bigButton(p, v, QStringLiteral("延長"), "secondary", 48, nullptr, QStringLiteral("延長（もう一度話し合う）")), "ExtraButton");
    return engine::addComponent<SelectWolfView>(refs.selectWolf);
}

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
        word->setMinimumHeight(56);
        word->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        col->addWidget(word);
        words->addLayout(col, 1);
        return word;
    };
    parts.wolfWord = wordColumn(ui::Glyph::Kind::Wolf, QStringLiteral("ウルフのお題"), "wolfTag");
    parts.wolfWord->setObjectName(QStringLiteral("WolfWord"));
    parts.citizenWord = wordColumn(ui::Glyph::Kind::Citizen, QStringLiteral("市民のお題"), "citizenTag");
    parts.citizenWord->setObjectName(QStringLiteral("CitizenWord"));
    hv->addLayout(words);
    parts.wolves = new QWidget(parts.headline);
    auto* wl = new QHBoxLayout(parts.wolves);
    wl->setContentsMargins(0, 4, 0, 0);
    wl->setSpacing(8);
    QLabel* wolvesCaption = label(parts.wolves, QStringLiteral("ウルフは"), "caption");
    wolvesCaption->setWordWrap(false);
    wl->addWidget(wolvesCaption, 0, Qt::AlignTop);
    parts.wolfNames = label(parts.wolves, QString(), "rowName");
    parts.wolfNames->setObjectName(QStringLiteral("WolfNames"));
    wl->addWidget(parts.wolfNames, 1);
    hv->addWidget(parts.wolves);
    v->addWidget(parts.headline);

    v->addWidget(ui::scrollList(p, nullptr, 8), 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    named(bigButton(p, buttons, QStringLiteral("OK"), "secondary", 68, nullptr, QStringLiteral("OK（設定に戻る）")), "OKButton");
    named(bigButton(p, buttons, QStringLiteral("もう一度"), "primary", 68, refs.result, QStringLiteral("もう一度（同じメンバーで）")),
          "RetryButton");
    buttons->setStretch(0, 2);
    buttons->setStretch(1, 3);
    v->addLayout(buttons);
    auto* view = engine::addComponent<ResultView>(refs.result);
    engine::addComponent<ResultReveal>(refs.result, view, parts);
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
    theme->setMinimumWidth(130);
    wv->addWidget(theme);
    // Half the row each: a long word (友達以上恋人未満) keeps to one line beside a name.
    parts->addPart(player, 1);
    parts->addPart(wordBox, 1);
    row->setMinimumHeight(60);
    engine::addComponent<ResultPlayerContent>(row);
    return row;
}

// ---------------------------------------------------------------- help (the rules)

void buildHelp(GameSceneRefs& refs, QAbstractButton* rulesButton)
{
    ui::ModalParts parts = ui::modal(refs.root, QStringLiteral("Help"));
    refs.help = parts.layer;
    QLabel* heading = label(parts.card, QStringLiteral("あそびかた"), "dialogCaption");
    heading->setAlignment(Qt::AlignCenter);
    parts.body->insertWidget(0, heading);
    QWidget* content = nullptr;
    QScrollArea* scroll = ui::scrollList(parts.card, &content, 10);
    scroll->setMinimumHeight(420);
    // What a newcomer needs: the steps, that nobody is told their role, who wins, and the
    // one rule of talking.
    const QStringList steps = {
        QStringLiteral("1. 人数と話し合いの時間を決めて「設定完了」。"),
        QStringLiteral("2. 画面に名前が出た人だけが「見る」を押して、自分のお題を覚えます。"
                       "ほとんどの人は同じお題、ウルフだけが少し違うお題です。"
                       "自分がどちらなのかは、だれにも知らされません。"),
        QStringLiteral("3. 全員が見たら「ゲームスタート」。お題について話し合い、"
                       "自分と違うお題の人を探します。話がかみ合わなければ、ウルフは自分かもしれません。"),
        QStringLiteral("4. 時間になったら、ウルフだと思う人をいっせいに指さします。"),
        QStringLiteral("5. 「結果を見る」で全員の役とお題がわかります。"
                       "ウルフを指させたら市民の勝ち、見つからなかったウルフはウルフの勝ちです。"),
        QStringLiteral("コツ：お題そのものは言わないこと。ヒントはぼんやりと。"
                       "自分がウルフだと気づいたら、みんなに話を合わせて正体をかくしましょう。"),
    };
    for (const QString& s : steps) {
        QLabel* l = label(content, s, "caption");
        ui::addToList(content, l);
    }
    parts.body->insertWidget(1, scroll, 1);
    auto* ok = named(button(parts.card, QStringLiteral("OK"), "primary"), "OKButton");
    parts.buttons->addWidget(ok);
    parts.layer->setDefaultButton(ok);
    parts.layer->setCancelButton(ok);
    auto* view = engine::addComponent<HelpView>(refs.help);
    engine::addComponent<HelpPresenter>(refs.help, refs.help, view);
    // The layout's own bindings: OK closes the panel, the settings screen's link opens it.
    QWidget* help = refs.help;
    QObject::connect(ok, &QAbstractButton::clicked, help, [help] { engine::setActive(help, false); });
    QObject::connect(rulesButton, &QAbstractButton::clicked, help, [help] { engine::setActive(help, true); });
    // Laid out open; it closes itself on the first frame.
    engine::setActive(help, true);
    engine::addComponent<MenuDialog>(help);
}

// An empty screen container for another subsystem to fill.
QWidget* emptyPanel(GameSceneRefs& refs, const QString& name)
{
    QWidget* panel = ui::panel(refs.screens, name);
    ui::fill(refs.screens, panel);
    return panel;
}

// Everything that is hidden when the scene starts: the other subsystems' parts now, and
// each other screen's content with its presenter (and the rules, with the settings screen)
// when that screen is first shown.
void buildHiddenParts(GameSceneRefs& refs, UIManager* uiManager)
{
    // Each screen's content and presenter are built the first time the screen is shown.
    auto& e = engine::Engine::instance();
    e.buildOnFirstShow(refs.gameSettings, [refs]() mutable {
        QAbstractButton* rulesButton = nullptr;
        GameSettingsView* view = buildGameSettings(refs, &rulesButton);
        buildHelp(refs, rulesButton);
        bindPanelSounds(refs, refs.gameSettings);
        engine::addComponent<GameSettingsPresenter>(refs.gameSettings, refs.gameSettings, refs.showTheme, refs.playerSetting, refs.title,
                                                    view);
    });
    e.buildOnFirstShow(refs.playerSetting, [refs]() mutable {
        PlayerSettingView* view = buildPlayerSetting(refs);
        bindPanelSounds(refs, refs.playerSetting);
        engine::addComponent<PlayerSettingPresenter>(refs.playerSetting, refs.playerSetting, refs.gameSettings, view);
    });
    e.buildOnFirstShow(refs.showTheme, [refs]() mutable {
        QWidget* dialog = nullptr;
        ShowThemeView* view = buildShowTheme(refs, &dialog);
        bindPanelSounds(refs, refs.showTheme);
        engine::addComponent<ShowThemePresenter>(refs.showTheme, refs.showTheme, refs.talk, refs.gameSettings, view, dialog);
    });
    e.buildOnFirstShow(refs.talk, [refs, uiManager]() mutable {
        QWidget* dialog = nullptr;
        ui::Dial* dial = nullptr;
        TalkView* view = buildTalk(refs, &dialog, &dial);
        uiManager->DebugButton = view->DebugButton();
        bindPanelSounds(refs, refs.talk);
        auto* talk = engine::addComponent<TalkPresenter>(refs.talk, refs.talk, refs.selectWolf, refs.gameSettings, view, dialog);
        // After the presenter, so that each frame it shows the time the countdown just left.
        engine::addComponent<TalkDial>(refs.talk, talk, dial);
    });
    e.buildOnFirstShow(refs.selectWolf, [refs]() mutable {
        SelectWolfView* view = buildSelectWolf(refs);
        bindPanelSounds(refs, refs.selectWolf);
        engine::addComponent<SelectWolfPresenter>(refs.selectWolf, refs.talk, refs.result, refs.selectWolf, view);
    });
    e.buildOnFirstShow(refs.result, [refs]() mutable {
        ResultView* view = buildResult(refs);
        bindPanelSounds(refs, refs.result);
        engine::addComponent<ResultPresenter>(refs.result, refs.result, refs.title, refs.talk, refs.showTheme, refs.gameSettings, view,
                                              engine::getComponent<AdMobInterstitial>(refs.ads));
    });

    // The other subsystems' parts.
    buildAdPanels(refs);
    buildHouseAdPanels(refs);
    bindSounds(refs);
}

} // namespace

GameSceneRefs buildGameScene(QWidget* root)
{
    GameSceneRefs refs;
    refs.root = root;
    // The title's picture paints while the style and the widgets are made.
    ui::prepareTitleBackdrop();
    ui::applyStyle(root);

    refs.gameScene = engine::createObject(QStringLiteral("GameScene"), root);
    engine::addComponent<GameScene>(refs.gameScene);
    refs.managers = engine::createObject(QStringLiteral("Managers"), root);
    refs.ads = engine::createObject(QStringLiteral("Ads"), root);

    refs.background = new ui::Image(root);
    refs.background->setObjectName(QStringLiteral("Background"));
    ui::fill(root, refs.background);
    engine::addComponent<Background>(refs.background, std::function<QPixmap()>(&ui::titleBackdrop),
                                     std::function<QPixmap()>(&ui::gameBackdrop));
    auto* uiManager = engine::addComponent<UIManager>(refs.managers);
    uiManager->Background = refs.background;

    refs.screens = new QWidget(root);
    refs.screens->setObjectName(QStringLiteral("Screens"));
    ui::fill(root, refs.screens);

    // Every screen panel exists from the start, in stacking order, and all but the title
    // are hidden. Only the title is filled now, so that it is drawn sooner: the other
    // subsystems' parts follow at the start of the next frame, and each other screen the
    // first time it is shown.
    TitleView* titleView = buildTitle(refs);
    refs.gameSettings = emptyPanel(refs, QStringLiteral("GameSettings"));
    refs.playerSetting = emptyPanel(refs, QStringLiteral("PlayerSetting"));
    refs.showTheme = emptyPanel(refs, QStringLiteral("ShowTheme"));
    refs.talk = emptyPanel(refs, QStringLiteral("Talk"));
    refs.selectWolf = emptyPanel(refs, QStringLiteral("SelectWolf"));
    refs.result = emptyPanel(refs, QStringLiteral("Result"));
    refs.addQuestion = emptyPanel(refs, QStringLiteral("AddQuestion"));
    refs.addQuestionResult = emptyPanel(refs, QStringLiteral("AddQuestionResult"));
    refs.deleteAd = emptyPanel(refs, QStringLiteral("DeleteAd"));
    refs.deleteAdResult = emptyPanel(refs, QStringLiteral("DeleteAdResult"));
    for (QWidget* panel : {refs.gameSettings, refs.playerSetting, refs.showTheme, refs.talk, refs.selectWolf, refs.result,
                           refs.addQuestion, refs.addQuestionResult, refs.deleteAd, refs.deleteAdResult})
        engine::setActive(panel, false);
    bindTitleClickSounds(refs);
    engine::addComponent<TitlePresenter>(refs.title, refs.title, refs.gameSettings, refs.addQuestion, refs.deleteAd, titleView,
                                         refs.background);
    engine::Engine::instance().buildNextFrame([refs, uiManager]() mutable { buildHiddenParts(refs, uiManager); });
    return refs;
}

void registerGameScene()
{
    engine::Engine::registerScene(QStringLiteral("GameScene"), [](QWidget* root) { buildGameScene(root); });
    engine::Engine::registerTemplate(PlayerSettingView::RowTemplate, [](QWidget* parent) { return buildInputNameField(parent); });
    engine::Engine::registerTemplate(ResultView::RowTemplate, [](QWidget* parent) { return buildResultPlayerContent(parent); });
}
