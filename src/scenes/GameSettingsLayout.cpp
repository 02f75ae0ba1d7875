// The game settings screen: player count and talk time, the split into wolves and citizens,
// the category, and the way on to the names or the round.
#include "ScreenLayout.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include "GameSceneLayout.h"
#include "engine/Engine.h"
#include "screens/GameSettingsPresenter.h"
#include "screens/ui/Button.h"
#include "screens/ui/Style.h"
#include "screens/ui/AdaptiveRow.h"
#include "screens/ui/FitLabel.h"
#include "screens/ui/Image.h"
#include "screens/ui/Toggle.h"

namespace layout {

using ui::button;
using ui::label;

namespace {

QLabel* cardTitle(QWidget* card, QBoxLayout* into, const QString& text)
{
    QLabel* t = label(card, text, "cardTitle");
    into->addWidget(t);
    return t;
}

// The names its view finds a stepper's controls by.
struct StepperNames {
    const char* minusButton;
    const char* plusButton;
    const char* valueText;
};

// A card titled `title` with a "−  value unit  +" stepper of `what` (the buttons' spoken names).
ui::Image* stepperCard(QWidget* list, const QString& title, const QString& what, const QString& unit, const StepperNames& names)
{
    QBoxLayout* c = nullptr;
    ui::Image* card = ui::card(list, &c, 6);
    c->setContentsMargins(14, 14, 14, 14);
    cardTitle(card, c, title);
    auto* minus = named(button(card, QStringLiteral("−"), "round", what + QStringLiteral("を減らす")), names.minusButton);
    auto* plus = named(button(card, QStringLiteral("+"), "round", what + QStringLiteral("を増やす")), names.plusButton);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(minus);
    row->addStretch(1);
    QLabel* value = named(label(card, QStringLiteral("0"), "value"), names.valueText);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setWordWrap(false);
    row->addWidget(value);
    QLabel* u = label(card, unit, "unit");
    u->setWordWrap(false);
    row->addWidget(u, 0, Qt::AlignBottom);
    u->setContentsMargins(0, 0, 0, 10);
    row->addStretch(1);
    row->addWidget(plus);
    c->addLayout(row);
    return card;
}

} // namespace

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
    pair->addPart(stepperCard(list, QStringLiteral("プレイヤー人数"), QStringLiteral("プレイヤー"), QStringLiteral("人"),
                              {"PlayerNumMinusButton", "PlayerNumPlusButton", "PlayerNumText"}));
    pair->addPart(stepperCard(list, QStringLiteral("話し合いの時間"), QStringLiteral("話し合いの時間"), QStringLiteral("分"),
                              {"TalkTimeMinusButton", "TalkTimePlusButton", "TalkTimeText"}));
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
    // The switch applies to すべて only and hides for the other categories, but keeps its
    // room: the list must not jump under a finger that taps › again and again.
    auto* loveAdult = named(ui::toggle(categoryCard, QStringLiteral("恋愛・少しアダルトもまぜる")), "LoveAdultCategoryToggle");
    QSizePolicy keepRoom = loveAdult->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    loveAdult->setSizePolicy(keepRoom);
    c3->addWidget(loveAdult);
    // Kept for the view's completeness; it has no behaviour, so players never see it.
    auto* categorySetting = named(button(categoryCard, QStringLiteral("カテゴリ"), "onCard"), "CategorySettingButton");
    c3->addWidget(categorySetting);
    engine::setActive(categorySetting, false);
    ui::addToList(list, categoryCard);

    auto* rules = button(list, QStringLiteral("あそびかたを見る"), "quiet");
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

} // namespace layout
