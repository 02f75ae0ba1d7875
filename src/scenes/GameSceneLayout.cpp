#include "GameSceneLayout.h"

#include <QBoxLayout>
#include <QGridLayout>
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
#include "screens/TalkPresenter.h"
#include "screens/TitlePresenter.h"
#include "screens/ui/Backdrops.h"
#include "screens/ui/Dialogs.h"
#include "screens/ui/FillLayout.h"
#include "screens/ui/Style.h"
#include "screens/ui/Widgets.h"

namespace {

using ui::button;
using ui::label;

// Margins of every screen: room at the edges for thumbs, and for a phone's notch later.
constexpr int kSide = 24;
constexpr int kTop = 20;
constexpr int kBottom = 24;

// A screen panel filling the screens area, with a vertical layout for its content.
QWidget* screenPanel(GameSceneRefs& refs, const QString& name, QVBoxLayout** layout, int spacing = 16)
{
    QWidget* panel = ui::panel(refs.screens, name);
    ui::fill(refs.screens, panel);
    auto* v = new QVBoxLayout;
    v->setContentsMargins(kSide, kTop, kSide, kBottom);
    v->setSpacing(spacing);
    // The content sits in its own widget so a dialog can be stacked over it.
    auto* content = new QWidget(panel);
    content->setObjectName(QStringLiteral("Content"));
    content->setLayout(v);
    ui::fill(panel, content);
    if (layout) *layout = v;
    return panel;
}

// A screen's title row: an optional back-style button on the left, the heading centred.
QLabel* headingRow(QWidget* parent, QVBoxLayout* layout, const QString& heading, QWidget* left = nullptr, QWidget* right = nullptr)
{
    auto* row = new QGridLayout;
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* title = label(parent, heading, "heading");
    title->setAlignment(Qt::AlignCenter);
    row->addWidget(title, 0, 0, 1, 3);
    if (left) row->addWidget(left, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    if (right) row->addWidget(right, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    row->setColumnStretch(1, 1);
    layout->addLayout(row);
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

QLabel* cardTitle(QWidget* card, QBoxLayout* into, const QString& text)
{
    QLabel* t = label(card, text, "cardTitle");
    into->addWidget(t);
    return t;
}

// ---------------------------------------------------------------- title

TitleView* buildTitle(GameSceneRefs& refs)
{
    QVBoxLayout* v = nullptr;
    refs.title = screenPanel(refs, QStringLiteral("Title"), &v, 14);
    QWidget* p = refs.title->findChild<QWidget*>(QStringLiteral("Content"));
    v->setContentsMargins(36, 40, 36, 18);

    v->addSpacing(150);
    QLabel* logo = label(p, QStringLiteral("Oddword"), "logo");
    logo->setAlignment(Qt::AlignCenter);
    logo->setWordWrap(false);
    v->addWidget(logo);
    QLabel* tagline = label(p, QStringLiteral("ひとりだけ、お題がちがう。\nみんなで遊ぶ ことばの人狼ゲーム"), "tagline");
    tagline->setAlignment(Qt::AlignCenter);
    v->addWidget(tagline);
    v->addStretch(3);

    auto* start = button(p, QStringLiteral("はじめる"), "primary");
    start->setMinimumHeight(72);
    v->addWidget(start);
    v->addSpacing(6);
    auto* help = button(p, QStringLiteral("あそびかた"), "secondary");
    v->addWidget(help);
    auto* offers = new QHBoxLayout;
    offers->setSpacing(12);
    auto* addQuestion = button(p, QStringLiteral("問題を追加"), "secondary");
    auto* deleteAd = button(p, QStringLiteral("広告を消す"), "secondary");
    offers->addWidget(addQuestion);
    offers->addWidget(deleteAd);
    v->addLayout(offers);
    v->addStretch(1);
    auto* privacy = button(p, QStringLiteral("プライバシーポリシー"), "quiet");
    privacy->setObjectName(QStringLiteral("PrivacyPolicyButton"));
    v->addWidget(privacy, 0, Qt::AlignHCenter);
    refs.privacyPolicyButton = privacy;

    ui::focusOnShow(refs.title, start);
    return engine::addComponent<TitleView>(refs.title, start, help, addQuestion, deleteAd);
}

// ---------------------------------------------------------------- game settings

GameSettingsView* buildGameSettings(GameSceneRefs& refs, QAbstractButton** rulesButton)
{
    QVBoxLayout* v = nullptr;
    refs.gameSettings = screenPanel(refs, QStringLiteral("GameSettings"), &v, 12);
    QWidget* p = refs.gameSettings->findChild<QWidget*>(QStringLiteral("Content"));
    GameSettingsView::Fields f;

    f.backTitleButton = button(p, QStringLiteral("‹ タイトル"), "quiet", QStringLiteral("タイトルに戻る"));
    headingRow(p, v, QStringLiteral("ゲーム設定"), f.backTitleButton);

    // The settings scroll if the window is short; the two main buttons always stay in view.
    QWidget* list = nullptr;
    QScrollArea* scroll = ui::scrollList(p, &list, 16);
    auto* lv = static_cast<QVBoxLayout*>(list->layout());
    v->addWidget(scroll, 1);

    // Player count and talk time side by side.
    auto* pair = new QHBoxLayout;
    pair->setSpacing(12);
    QBoxLayout* c1 = nullptr;
    ui::Image* playersCard = ui::card(list, &c1, 6);
    c1->setContentsMargins(14, 14, 14, 14);
    cardTitle(playersCard, c1, QStringLiteral("プレイヤー人数"));
    f.playerNumMinusButton = button(playersCard, QStringLiteral("−"), "round", QStringLiteral("プレイヤーを減らす"));
    f.playerNumPlusButton = button(playersCard, QStringLiteral("+"), "round", QStringLiteral("プレイヤーを増やす"));
    f.playerNumText = stepper(playersCard, c1, f.playerNumMinusButton, f.playerNumPlusButton, QStringLiteral("人"));
    pair->addWidget(playersCard, 1);
    QBoxLayout* c4 = nullptr;
    ui::Image* timeCard = ui::card(list, &c4, 6);
    c4->setContentsMargins(14, 14, 14, 14);
    cardTitle(timeCard, c4, QStringLiteral("話し合いの時間"));
    f.talkTimeMinusButton = button(timeCard, QStringLiteral("−"), "round", QStringLiteral("話し合いの時間を減らす"));
    f.talkTimePlusButton = button(timeCard, QStringLiteral("+"), "round", QStringLiteral("話し合いの時間を増やす"));
    f.talkTimeText = stepper(timeCard, c4, f.talkTimeMinusButton, f.talkTimePlusButton, QStringLiteral("分"));
    pair->addWidget(timeCard, 1);
    lv->addLayout(pair);

    // Wolves and citizens.
    QBoxLayout* c2 = nullptr;
    ui::Image* splitCard = ui::card(list, &c2, 8);
    cardTitle(splitCard, c2, QStringLiteral("ウルフと市民の人数"));
    auto* split = new QHBoxLayout;
    split->setSpacing(10);
    auto side = [&](const QString& name, const QString& accessible, QLabel** text) {
        auto* col = new QHBoxLayout;
        col->setSpacing(6);
        QLabel* caption = label(splitCard, name, "caption");
        caption->setWordWrap(false);
        col->addWidget(caption);
        *text = label(splitCard, QStringLiteral("0"), "value");
        (*text)->setWordWrap(false);
        (*text)->setAlignment(Qt::AlignCenter);
        (*text)->setMinimumWidth(54);
        col->addWidget(*text, 1);
        auto* plus = button(splitCard, QStringLiteral("+"), "round", accessible);
        col->addWidget(plus);
        split->addLayout(col, 1);
        return plus;
    };
    f.minorityPlayerNumButton = side(QStringLiteral("ウルフ"), QStringLiteral("ウルフを増やす"), &f.minorityPlayerNumText);
    split->addSpacing(8);
    f.majorityPlayerNumButton = side(QStringLiteral("市民"), QStringLiteral("市民を増やす"), &f.majorityPlayerNumText);
    c2->addLayout(split);
    f.omakaseToggle = ui::toggle(splitCard, QStringLiteral("おまかせ（人数をランダムに）"));
    c2->addWidget(f.omakaseToggle);
    lv->addWidget(splitCard);

    // Category.
    QBoxLayout* c3 = nullptr;
    ui::Image* categoryCard = ui::card(list, &c3, 8);
    cardTitle(categoryCard, c3, QStringLiteral("お題のカテゴリ"));
    f.categoryMinusButton = button(categoryCard, QStringLiteral("‹"), "round", QStringLiteral("前のカテゴリ"));
    f.categoryPlusButton = button(categoryCard, QStringLiteral("›"), "round", QStringLiteral("次のカテゴリ"));
    auto* catRow = new QHBoxLayout;
    catRow->addWidget(f.categoryMinusButton);
    auto* category = new ui::FitLabel(QStringLiteral("すべて"), 32, 18, categoryCard);
    category->setProperty("role", "word");
    category->setFont(ui::font(32, true));
    category->setMinimumHeight(56);
    category->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    f.categoryText = category;
    catRow->addWidget(category, 1);
    catRow->addWidget(f.categoryPlusButton);
    c3->addLayout(catRow);
    f.loveAdultCategoryToggle = ui::toggle(categoryCard, QStringLiteral("恋愛・少しアダルトもまぜる"));
    c3->addWidget(f.loveAdultCategoryToggle);
    // Kept for the view's completeness; it has no behaviour, so players never see it.
    f.categorySettingButton = button(categoryCard, QStringLiteral("カテゴリ"), "onCard");
    c3->addWidget(f.categorySettingButton);
    engine::setActive(f.categorySettingButton, false);
    lv->addWidget(categoryCard);

    auto* rules = button(list, QStringLiteral("ルールを見る"), "quiet");
    rules->setObjectName(QStringLiteral("RulesButton"));
    lv->addWidget(rules, 0, Qt::AlignHCenter);
    *rulesButton = rules;

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    f.nameSettingButton = button(p, QStringLiteral("名前を入力"), "secondary");
    f.settingCompleteButton = button(p, QStringLiteral("設定完了"), "primary");
    f.settingCompleteButton->setMinimumHeight(64);
    f.nameSettingButton->setMinimumHeight(64);
    buttons->addWidget(f.nameSettingButton, 2);
    buttons->addWidget(f.settingCompleteButton, 3);
    v->addLayout(buttons);

    auto* view = engine::addComponent<GameSettingsView>(refs.gameSettings, f);
    ui::focusOnShow(refs.gameSettings, f.settingCompleteButton);
    return view;
}

// ---------------------------------------------------------------- player names

PlayerSettingView* buildPlayerSetting(GameSceneRefs& refs)
{
    QVBoxLayout* v = nullptr;
    refs.playerSetting = screenPanel(refs, QStringLiteral("PlayerSetting"), &v, 12);
    QWidget* p = refs.playerSetting->findChild<QWidget*>(QStringLiteral("Content"));
    headingRow(p, v, QStringLiteral("名前の入力"));
    QLabel* hint = label(p, QStringLiteral("空欄のままなら、いまの名前のままです。"), "body");
    hint->setAlignment(Qt::AlignCenter);
    v->addWidget(hint);
    QWidget* content = nullptr;
    v->addWidget(ui::scrollList(p, &content, 10), 1);
    auto* ok = button(p, QStringLiteral("OK"), "primary");
    ok->setMinimumHeight(64);
    v->addWidget(ok);
    ui::focusOnShow(refs.playerSetting, ok);
    return engine::addComponent<PlayerSettingView>(refs.playerSetting, content, ok);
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
    field->setMaxLength(12);
    field->setAccessibleName(QStringLiteral("名前"));
    field->setMinimumHeight(52);
    h->addWidget(field, 1);
    auto* reset = button(row, QStringLiteral("リセット"), "onCard");
    reset->setObjectName(QStringLiteral("ResetButton"));
    reset->setMinimumHeight(52);
    h->addWidget(reset);
    QLabel* placeholder = field->placeholderLabel();
    placeholder->setObjectName(QStringLiteral("PlaceholderText"));
    auto* view = engine::addComponent<InputNameFieldView>(row, field, reset, placeholder);
    engine::addComponent<InputNameFieldPresenter>(row, view);
    return row;
}

// ---------------------------------------------------------------- theme reveal

ShowThemeView* buildShowTheme(GameSceneRefs& refs, QWidget** dialog)
{
    QVBoxLayout* v = nullptr;
    refs.showTheme = screenPanel(refs, QStringLiteral("ShowTheme"), &v, 14);
    QWidget* p = refs.showTheme->findChild<QWidget*>(QStringLiteral("Content"));
    ShowThemeView::Fields f;

    f._changeQuestionButton = button(p, QStringLiteral("お題を変える"), "quiet");
    headingRow(p, v, QStringLiteral("お題の確認"), nullptr, f._changeQuestionButton);

    auto* player = new ui::FitLabel(QString(), 36, 22, p);
    player->setProperty("role", "prompt");
    player->setFont(ui::font(36, true));
    player->setMinimumHeight(130);
    player->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    f.playerText = player;
    v->addWidget(player);

    // The three sub-panels share one place; only one shows at a time.
    auto* stage = new QWidget(p);
    stage->setObjectName(QStringLiteral("Stage"));
    v->addWidget(stage, 1);

    // Ready: whose turn it is; nothing of the word.
    f.ready = ui::panel(stage, QStringLiteral("Ready"));
    ui::fill(stage, f.ready);
    {
        auto* rv = new QVBoxLayout(f.ready);
        rv->setContentsMargins(0, 0, 0, 0);
        rv->setSpacing(16);
        rv->addStretch(1);
        QBoxLayout* cv = nullptr;
        ui::Image* c = ui::card(f.ready, &cv, 10);
        cv->setContentsMargins(22, 26, 22, 26);
        cv->addWidget(new ui::Glyph(ui::Glyph::Kind::PrivatePhone, 132, c), 0, Qt::AlignHCenter);
        f.readyThemeText = label(c, QStringLiteral("まわりの人に画面が見えないようにして、\n「見る」を押してください。"), "caption");
        f.readyThemeText->setAlignment(Qt::AlignCenter);
        cv->addWidget(f.readyThemeText);
        rv->addWidget(c);
        rv->addStretch(1);
        f.showButton = button(f.ready, QStringLiteral("見る"), "primary");
        f.showButton->setMinimumHeight(80);
        rv->addWidget(f.showButton);
        ui::focusOnShow(f.ready, f.showButton);
    }

    // Learn: the word, very large.
    f.learn = ui::panel(stage, QStringLiteral("Learn"));
    ui::fill(stage, f.learn);
    {
        auto* lv = new QVBoxLayout(f.learn);
        lv->setContentsMargins(0, 0, 0, 0);
        lv->setSpacing(16);
        QBoxLayout* cv = nullptr;
        ui::Image* c = ui::card(f.learn, &cv, 6);
        cv->setContentsMargins(18, 22, 18, 22);
        QLabel* yours = label(c, QStringLiteral("あなたのお題"), "cardTitle");
        yours->setAlignment(Qt::AlignCenter);
        cv->addWidget(yours);
        auto* word = new ui::FitLabel(QString(), 84, 30, c);
        word->setProperty("role", "word");
        word->setFont(ui::font(84, true));
        word->setMinimumHeight(260);
        f.themeText = word;
        cv->addWidget(word, 1);
        QLabel* note = label(c, QStringLiteral("覚えたら「覚えた」を押して、\n次の人に渡してください。"), "caption");
        note->setAlignment(Qt::AlignCenter);
        cv->addWidget(note);
        lv->addWidget(c, 1);
        f.learnButton = button(f.learn, QStringLiteral("覚えた"), "primary");
        f.learnButton->setMinimumHeight(80);
        lv->addWidget(f.learnButton);
        ui::focusOnShow(f.learn, f.learnButton);
    }

    // Game start: everyone has seen their word.
    f.gameStart = ui::panel(stage, QStringLiteral("GameStart"));
    ui::fill(stage, f.gameStart);
    {
        auto* gv = new QVBoxLayout(f.gameStart);
        gv->setContentsMargins(0, 0, 0, 0);
        gv->setSpacing(14);
        gv->addStretch(1);
        QBoxLayout* cv = nullptr;
        ui::Image* c = ui::card(f.gameStart, &cv, 10);
        cv->setContentsMargins(22, 26, 22, 26);
        cv->addWidget(new ui::Glyph(ui::Glyph::Kind::Done, 96, c), 0, Qt::AlignHCenter);
        QLabel* done = label(c, QStringLiteral("全員がお題を確認しました"), "dialogCaption");
        done->setAlignment(Qt::AlignCenter);
        cv->addWidget(done);
        QLabel* next = label(c, QStringLiteral("準備ができたら話し合いを始めましょう。"), "caption");
        next->setAlignment(Qt::AlignCenter);
        cv->addWidget(next);
        gv->addWidget(c);
        gv->addStretch(1);
        f.gameStartButton = button(f.gameStart, QStringLiteral("ゲームスタート"), "primary");
        f.gameStartButton->setMinimumHeight(80);
        gv->addWidget(f.gameStartButton);
        f.cancelGameStartButton = button(f.gameStart, QStringLiteral("設定に戻る"), "secondary");
        gv->addWidget(f.cancelGameStartButton);
        ui::focusOnShow(f.gameStart, f.gameStartButton);
    }
    engine::setActive(f.learn, false);
    engine::setActive(f.gameStart, false);

    *dialog = ui::yesNoDialog(refs.showTheme, QStringLiteral("設定画面に戻りますか？\nお題は引き直しになります。"), QStringLiteral("はい"),
                              QStringLiteral("いいえ"));
    return engine::addComponent<ShowThemeView>(refs.showTheme, f);
}

// ---------------------------------------------------------------- talk

TalkView* buildTalk(GameSceneRefs& refs, QWidget** dialog)
{
    QVBoxLayout* v = nullptr;
    refs.talk = screenPanel(refs, QStringLiteral("Talk"), &v, 14);
    QWidget* p = refs.talk->findChild<QWidget*>(QStringLiteral("Content"));
    TalkView::Fields f;

    f.finishButton = button(p, QStringLiteral("終了"), "danger", QStringLiteral("ゲームを終了"));
    headingRow(p, v, QStringLiteral("話し合い"), nullptr, f.finishButton);
    QLabel* hint = label(p, QStringLiteral("お題について話して、\nひとりだけ違うお題の「ウルフ」を探そう。"), "body");
    hint->setAlignment(Qt::AlignCenter);
    v->addWidget(hint);
    v->addStretch(1);

    // The time on a soft round dial, readable from across the table.
    auto* dial = new ui::Image(p);
    dial->setProperty("role", "dial");
    dial->setFixedSize(380, 380);
    auto* dv = new QVBoxLayout(dial);
    dv->setContentsMargins(0, 0, 0, 0);
    auto* time = label(dial, QStringLiteral("0:00"), "timer");
    time->setFont(ui::font(132, true));
    time->setAlignment(Qt::AlignCenter);
    time->setWordWrap(false);
    f.timeText = time;
    dv->addWidget(time);
    v->addWidget(dial, 0, Qt::AlignHCenter);

    auto* adjust = new QHBoxLayout;
    adjust->setSpacing(12);
    f.timeMinusButton = button(p, QStringLiteral("−1分"), "secondary", QStringLiteral("1分減らす"));
    f.timePlusButton = button(p, QStringLiteral("+1分"), "secondary", QStringLiteral("1分増やす"));
    adjust->addWidget(f.timeMinusButton);
    adjust->addWidget(f.timePlusButton);
    v->addLayout(adjust);
    v->addStretch(1);

    f.stopButton = button(p, QStringLiteral("ストップ"), "primary");
    f.stopButton->setMinimumHeight(76);
    v->addWidget(f.stopButton);
    auto* stopped = new QHBoxLayout;
    stopped->setSpacing(12);
    f.talkFinishButton = button(p, QStringLiteral("話し合い終了"), "secondary");
    f.talkResumeButton = button(p, QStringLiteral("再開"), "primary");
    f.talkFinishButton->setMinimumHeight(76);
    f.talkResumeButton->setMinimumHeight(76);
    stopped->addWidget(f.talkFinishButton, 1);
    stopped->addWidget(f.talkResumeButton, 1);
    v->addLayout(stopped);
    // A shortcut for trying the game out: three seconds left. Not shown to players.
    f.debugButton = button(p, QStringLiteral("残り3秒"), "quiet");
    v->addWidget(f.debugButton, 0, Qt::AlignHCenter);
    engine::setActive(f.debugButton, false);

    ui::focusOnShow(refs.talk, f.stopButton);
    *dialog = ui::yesNoDialog(refs.talk, QStringLiteral("ゲームを終了して\n設定画面に戻りますか？"), QStringLiteral("はい"),
                              QStringLiteral("いいえ"));
    return engine::addComponent<TalkView>(refs.talk, f);
}

// ---------------------------------------------------------------- wolf selection, result

SelectWolfView* buildSelectWolf(GameSceneRefs& refs)
{
    QVBoxLayout* v = nullptr;
    refs.selectWolf = screenPanel(refs, QStringLiteral("SelectWolf"), &v, 16);
    QWidget* p = refs.selectWolf->findChild<QWidget*>(QStringLiteral("Content"));
    headingRow(p, v, QStringLiteral("話し合い終了"));
    v->addStretch(1);
    QBoxLayout* cv = nullptr;
    ui::Image* c = ui::card(p, &cv, 14);
    cv->setContentsMargins(24, 30, 24, 30);
    cv->addWidget(new ui::Glyph(ui::Glyph::Kind::Moon, 110, c), 0, Qt::AlignHCenter);
    QLabel* who = label(c, QStringLiteral("ウルフは誰？"), "word");
    who->setFont(ui::font(52, true));
    who->setAlignment(Qt::AlignCenter);
    cv->addWidget(who);
    QLabel* how = label(c, QStringLiteral("「せーの」で、ウルフだと思う人を\nみんなでいっせいに指さしてください。"), "caption");
    how->setAlignment(Qt::AlignCenter);
    cv->addWidget(how);
    v->addWidget(c);
    v->addStretch(1);
    auto* ok = button(p, QStringLiteral("結果を見る"), "primary");
    ok->setMinimumHeight(76);
    v->addWidget(ok);
    auto* extra = button(p, QStringLiteral("延長"), "secondary", QStringLiteral("延長（もう一度話し合う）"));
    v->addWidget(extra);
    ui::focusOnShow(refs.selectWolf, ok);
    return engine::addComponent<SelectWolfView>(refs.selectWolf, ok, extra);
}

ResultView* buildResult(GameSceneRefs& refs)
{
    QVBoxLayout* v = nullptr;
    refs.result = screenPanel(refs, QStringLiteral("Result"), &v, 12);
    QWidget* p = refs.result->findChild<QWidget*>(QStringLiteral("Content"));
    headingRow(p, v, QStringLiteral("結果"));
    QWidget* content = nullptr;
    v->addWidget(ui::scrollList(p, &content, 8), 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto* ok = button(p, QStringLiteral("OK"), "secondary", QStringLiteral("OK（設定に戻る）"));
    auto* retry = button(p, QStringLiteral("もう一度"), "primary", QStringLiteral("もう一度（同じメンバーで）"));
    ok->setMinimumHeight(68);
    retry->setMinimumHeight(68);
    buttons->addWidget(ok, 2);
    buttons->addWidget(retry, 3);
    v->addLayout(buttons);
    ui::focusOnShow(refs.result, retry);
    return engine::addComponent<ResultView>(refs.result, content, ok, retry);
}

// The template of a result row: "name (role)" on the left, the word on the right.
QWidget* buildResultPlayerContent(QWidget* parent)
{
    auto* row = ui::panel(parent, QStringLiteral("ResultPlayerContent"), "row");
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(18, 12, 16, 12);
    h->setSpacing(12);
    QLabel* player = label(row, QString(), "rowName");
    player->setObjectName(QStringLiteral("PlayerText"));
    QLabel* theme = label(row, QString(), "rowWord");
    theme->setObjectName(QStringLiteral("ThemeText"));
    theme->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(player, 3);
    h->addWidget(theme, 2);
    row->setMinimumHeight(60);
    engine::addComponent<ResultPlayerContent>(row, player, theme);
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
    const QStringList steps = {
        QStringLiteral("1. 人数と話し合いの時間を決めて「設定完了」。"),
        QStringLiteral("2. 画面に名前が出た人だけが「見る」を押して、自分のお題を覚えます。"
                       "ほとんどの人は同じお題、ウルフだけが少し違うお題です。"),
        QStringLiteral("3. 全員が見たら「ゲームスタート」。お題について話し合い、"
                       "自分と違うお題の人を探します。ウルフは正体がばれないように話を合わせましょう。"),
        QStringLiteral("4. 時間になったら、ウルフだと思う人をいっせいに指さします。"),
        QStringLiteral("5. 「結果を見る」で全員の役とお題がわかります。"),
    };
    for (const QString& s : steps) {
        QLabel* l = label(content, s, "caption");
        content->layout()->addWidget(l);
    }
    parts.body->insertWidget(1, scroll, 1);
    auto* ok = button(parts.card, QStringLiteral("OK"), "primary");
    parts.buttons->addWidget(ok);
    parts.layer->setDefaultButton(ok);
    parts.layer->setCancelButton(ok);
    auto* view = engine::addComponent<HelpView>(refs.help, content, ok);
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

} // namespace

GameSceneRefs buildGameScene(QWidget* root)
{
    GameSceneRefs refs;
    refs.root = root;
    ui::applyStyle(root);

    refs.gameScene = engine::createObject(QStringLiteral("GameScene"), root);
    engine::addComponent<GameScene>(refs.gameScene);
    refs.managers = engine::createObject(QStringLiteral("Managers"), root);
    refs.ads = engine::createObject(QStringLiteral("Ads"), root);

    refs.background = new ui::Image(root);
    refs.background->setObjectName(QStringLiteral("Background"));
    ui::fill(root, refs.background);
    engine::addComponent<Background>(refs.background, ui::titleBackdrop(), ui::gameBackdrop());
    auto* uiManager = engine::addComponent<UIManager>(refs.managers);
    uiManager->Background = refs.background;

    refs.screens = new QWidget(root);
    refs.screens->setObjectName(QStringLiteral("Screens"));
    ui::fill(root, refs.screens);

    TitleView* titleView = buildTitle(refs);
    QAbstractButton* rulesButton = nullptr;
    GameSettingsView* settingsView = buildGameSettings(refs, &rulesButton);
    PlayerSettingView* namesView = buildPlayerSetting(refs);
    QWidget* themeDialog = nullptr;
    ShowThemeView* themeView = buildShowTheme(refs, &themeDialog);
    QWidget* talkDialog = nullptr;
    TalkView* talkView = buildTalk(refs, &talkDialog);
    SelectWolfView* wolfView = buildSelectWolf(refs);
    ResultView* resultView = buildResult(refs);
    refs.addQuestion = emptyPanel(refs, QStringLiteral("AddQuestion"));
    refs.addQuestionResult = emptyPanel(refs, QStringLiteral("AddQuestionResult"));
    refs.deleteAd = emptyPanel(refs, QStringLiteral("DeleteAd"));
    refs.deleteAdResult = emptyPanel(refs, QStringLiteral("DeleteAdResult"));
    buildHelp(refs, rulesButton);

    // Presenters, with the panels they lead to.
    engine::addComponent<TitlePresenter>(refs.title, refs.title, refs.gameSettings, refs.addQuestion, refs.deleteAd, titleView,
                                         refs.background);
    engine::addComponent<GameSettingsPresenter>(refs.gameSettings, refs.gameSettings, refs.showTheme, refs.playerSetting, refs.title,
                                                settingsView);
    engine::addComponent<PlayerSettingPresenter>(refs.playerSetting, refs.playerSetting, refs.gameSettings, namesView);
    engine::addComponent<ShowThemePresenter>(refs.showTheme, refs.showTheme, refs.talk, refs.gameSettings, themeView, themeDialog);
    engine::addComponent<TalkPresenter>(refs.talk, refs.talk, refs.selectWolf, refs.gameSettings, talkView, talkDialog);
    engine::addComponent<SelectWolfPresenter>(refs.selectWolf, refs.talk, refs.result, refs.selectWolf, wolfView);
    auto* resultPresenter = engine::addComponent<ResultPresenter>(refs.result, refs.result, refs.title, refs.talk, refs.showTheme,
                                                                  refs.gameSettings, resultView, nullptr);

    // The other subsystems' parts (their owners enable these calls with their definitions).
    buildAdPanels(refs);
    buildHouseAdPanels(refs);   // houseads
    bindSounds(refs);           // sound
    resultPresenter->SetAdMobInterstitial(engine::getComponent<AdMobInterstitial>(refs.ads));

    // Only the title is shown when the scene starts.
    for (QWidget* panel : {refs.gameSettings, refs.playerSetting, refs.showTheme, refs.talk, refs.selectWolf, refs.result,
                           refs.addQuestion, refs.addQuestionResult, refs.deleteAd, refs.deleteAdResult})
        engine::setActive(panel, false);
    ui::showTree(root);
    return refs;
}

void registerGameScene()
{
    engine::Engine::registerScene(QStringLiteral("GameScene"), [](QWidget* root) { buildGameScene(root); });
    engine::Engine::registerTemplate(PlayerSettingView::RowTemplate, [](QWidget* parent) { return buildInputNameField(parent); });
    engine::Engine::registerTemplate(ResultView::RowTemplate, [](QWidget* parent) { return buildResultPlayerContent(parent); });
}
