// The game scene's advertising part: the ad components, the two reward offers with their
// result panels, and the message dialog shown when no video is ready.
#include <QBoxLayout>
#include <QLabel>

#include "GameSceneLayout.h"
#include "ScreenLayout.h"
#include "ads/AdMobInterstitial.h"
#include "ads/AdMobRewardVideo.h"
#include "ads/AddQuestionPresenter.h"
#include "ads/AddQuestionResultPresenter.h"
#include "ads/AddQuestionResultView.h"
#include "ads/AddQuestionView.h"
#include "ads/DeleteAdPresenter.h"
#include "ads/DeleteAdResultPresenter.h"
#include "ads/DeleteAdResultView.h"
#include "ads/DeleteAdView.h"
#include "ads/MessageDialogPresenter.h"
#include "ads/MessageDialogView.h"
#include "app/SaveFailureNotice.h"
#include "engine/Engine.h"
#include "scenes/Dialogs.h"
#include "screens/ui/FillLayout.h"
#include "screens/ui/ModalLayer.h"
#include "screens/ui/Style.h"
#include "screens/ui/Button.h"
#include "screens/ui/Image.h"

namespace {

using layout::named;
using ui::button;
using ui::label;

// The content of an (empty) offer panel: heading at the top, a card in the middle, the
// buttons at the bottom, with the margins the other screens use.
struct Page {
    // Parent for the buttons, which sit below the card rather than in it.
    QWidget* content;
    QBoxLayout* card; // the card's layout
    // Parent for the texts that go into `card`; the layout only places them.
    ui::Image* cardWidget;
    QVBoxLayout* buttons;
};

// Fills the panel with one Content widget and stacks the heading, the card and the button column
// in it. The equal stretches above and below the card share the spare height, so the card stays
// midway between heading and buttons. The card and the button column come back empty for the
// caller to fill; Qt's parents own everything, so the Page is only a set of borrowed pointers and
// may be dropped.
Page page(QWidget* panel, const QString& heading)
{
    auto* content = new QWidget(panel);
    content->setObjectName(QStringLiteral("Content"));
    ui::fill(panel, content);
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(24, 20, 24, 24);
    v->setSpacing(16);
    QLabel* title = label(content, heading, "heading");
    title->setAlignment(Qt::AlignCenter);
    v->addWidget(title);
    v->addStretch(1);
    QBoxLayout* cv = nullptr;
    ui::Image* card = ui::card(content, &cv, 14);
    // Narrow sides: on a small phone a line of the card's larger texts (the thanks, the end
    // of the ad-free day) keeps its whole width.
    cv->setContentsMargins(16, 28, 16, 28);
    v->addWidget(card);
    v->addStretch(1);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(12);
    v->addLayout(buttons);
    // Filled by position: the order must match the fields of Page.
    return {content, cv, card, buttons};
}

// Hands the label back so that calls can nest, as in named(centred(label(...))).
QLabel* centred(QLabel* l)
{
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// "<value> 問" as one centred row; returns the value label.
QLabel* countRow(QWidget* card, QBoxLayout* into)
{
    // The stretches at both ends centre number and unit as a pair, so the unit moves along as the
    // number grows from one digit to two.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QLabel* value = label(card, QStringLiteral("0"), "value");
    value->setWordWrap(false);
    row->addWidget(value);
    QLabel* unit = label(card, QStringLiteral("問"), "unit");
    // The unit is aligned to the row's bottom; these 10 pixels lift its text off that edge.
    unit->setContentsMargins(0, 0, 0, 10);
    row->addWidget(unit, 0, Qt::AlignBottom);
    row->addStretch(1);
    into->addLayout(row);
    return value;
}

// The end of the ad-free day, large: on one line where it fits, the time under the date on
// a narrow phone (at this size the whole of it is wider than the card there).
QLabel* dateLabel(QWidget* card)
{
    QLabel* date = centred(label(card, QString(), "value"));
    date->setFont(ui::font(34, true));
    return date;
}

// Builds on ui::modal, which leaves the layer inactive, so the dialog starts hidden. View and
// presenter both sit on the layer, which is why buildAdPanels can get the dialog's widget back
// from the presenter.
MessageDialogPresenter* buildMessageDialog(GameSceneRefs& refs, const QString& name, const QString& message)
{
    ui::ModalParts parts = ui::modal(refs.root, name);
    QLabel* text = centred(label(parts.card, message, "dialogCaption"));
    // At index 0 because modal() has already put a spacing and the button row into the body: a
    // text added at the end would land below the button.
    parts.body->insertWidget(0, text);
    ui::Button* ok = named(button(parts.card, QStringLiteral("OK"), "primary"), "OKButton");
    parts.buttons->addWidget(ok, 1);
    // The only button is both default and cancel, so accepting and dismissing the dialog come to
    // the same thing.
    parts.layer->setDefaultButton(ok);
    parts.layer->setCancelButton(ok);
    parts.layer->setAccessibleName(message);
    auto* view = engine::addComponent<MessageDialogView>(parts.layer);
    return engine::addComponent<MessageDialogPresenter>(parts.layer, view);
}

// Builds the widgets for both states of the offer, room for another question and limit reached,
// and hides none of them here. The view is handed no widget pointers: the object names are the
// handle left on them, so a name changed here has to be checked against AddQuestionView.
AddQuestionView* buildAddQuestion(GameSceneRefs& refs)
{
    Page p = page(refs.addQuestion, QStringLiteral("お題を追加"));
    p.card->addWidget(named(centred(label(p.cardWidget, QStringLiteral("動画広告を1本見ると、\nお題が1問増えます。"), "dialogCaption")),
                            "CaptionText"));
    p.card->addSpacing(8);
    p.card->addWidget(centred(label(p.cardWidget, QStringLiteral("いまのお題の数"), "cardTitle")));
    // The name goes to the number label that countRow returns, not to the row; it reads "0" until
    // a count is set.
    named(countRow(p.cardWidget, p.card), "QuestionNum");
    p.card->addWidget(named(centred(label(p.cardWidget, QStringLiteral("お題の数が上限に達しました。\nこれ以上は増やせません。"), "caption")),
                            "QuestionNumMaxText"));

    auto* yes = named(button(p.content, QStringLiteral("動画を見る"), "primary", QStringLiteral("動画を見てお題を追加する")), "YesButton");
    yes->setMinimumHeight(72);
    auto* no = named(button(p.content, QStringLiteral("やめる"), "secondary"), "NoButton");
    auto* ok = named(button(p.content, QStringLiteral("OK"), "primary", QStringLiteral("OK（タイトルに戻る）")), "OKButton");
    ok->setMinimumHeight(72);
    // Top to bottom: watch, decline, OK. A hidden button takes no room in a Qt layout, so the ones
    // left showing close up.
    for (QWidget* b : {static_cast<QWidget*>(yes), static_cast<QWidget*>(no), static_cast<QWidget*>(ok)}) p.buttons->addWidget(b);
    // FocusOnShow skips a disabled target: if the watch button is disabled when the panel opens,
    // the focus is left where it was.
    ui::focusOnShow(refs.addQuestion, yes);
    return engine::addComponent<AddQuestionView>(refs.addQuestion);
}

// Reuses names from the offer panel, such as QuestionNum and OKButton, so a search by name has to
// start from this panel and not from the scene's root.
AddQuestionResultView* buildAddQuestionResult(GameSceneRefs& refs)
{
    Page p = page(refs.addQuestionResult, QStringLiteral("お題を追加しました"));
    p.card->addWidget(centred(label(p.cardWidget, QStringLiteral("ご視聴\nありがとうございました！"), "dialogCaption")));
    p.card->addSpacing(8);
    p.card->addWidget(centred(label(p.cardWidget, QStringLiteral("新しいお題の数"), "cardTitle")));
    named(countRow(p.cardWidget, p.card), "QuestionNum");
    auto* ok = named(button(p.content, QStringLiteral("OK"), "primary", QStringLiteral("OK（タイトルに戻る）")), "OKButton");
    ok->setMinimumHeight(72);
    p.buttons->addWidget(ok);
    ui::focusOnShow(refs.addQuestionResult, ok);
    return engine::addComponent<AddQuestionResultView>(refs.addQuestionResult);
}

DeleteAdView* buildDeleteAd(GameSceneRefs& refs)
{
    Page p = page(refs.deleteAd, QStringLiteral("広告を消す"));
    // The 24 hours are fixed text: a change to the length of the ad-free period has to be made
    // here too.
    p.card->addWidget(centred(label(p.cardWidget, QStringLiteral("動画広告を1本見ると、\nゲーム終了時の広告が\n24時間出なくなります。"),
                                    "dialogCaption")));
    p.card->addSpacing(8);
    // The caption has a name as well as the date below it, so the two can be reached together; on
    // the result panel only the date is named.
    p.card->addWidget(named(centred(label(p.cardWidget, QStringLiteral("広告なし期間の終了日時"), "cardTitle")), "ExpirationDateCaptionText"));
    p.card->addWidget(named(dateLabel(p.cardWidget), "ExpirationDateText"));

    auto* yes = named(button(p.content, QStringLiteral("動画を見る"), "primary", QStringLiteral("動画を見て広告を消す")), "YesButton");
    yes->setMinimumHeight(72);
    auto* no = named(button(p.content, QStringLiteral("やめる"), "secondary"), "NoButton");
    p.buttons->addWidget(yes);
    p.buttons->addWidget(no);
    ui::focusOnShow(refs.deleteAd, yes);
    return engine::addComponent<DeleteAdView>(refs.deleteAd);
}

DeleteAdResultView* buildDeleteAdResult(GameSceneRefs& refs)
{
    Page p = page(refs.deleteAdResult, QStringLiteral("広告を消しました"));
    p.card->addWidget(centred(label(p.cardWidget, QStringLiteral("ご視聴\nありがとうございました！"), "dialogCaption")));
    p.card->addSpacing(8);
    p.card->addWidget(centred(label(p.cardWidget, QStringLiteral("次の日時まで、ゲーム終了時の広告は出ません"), "cardTitle")));
    p.card->addWidget(named(dateLabel(p.cardWidget), "ExpirationDateText"));
    auto* ok = named(button(p.content, QStringLiteral("OK"), "primary", QStringLiteral("OK（タイトルに戻る）")), "OKButton");
    ok->setMinimumHeight(72);
    p.buttons->addWidget(ok);
    ui::focusOnShow(refs.deleteAdResult, ok);
    return engine::addComponent<DeleteAdResultView>(refs.deleteAdResult);
}

} // namespace

// Needs the root, ads, managers, title and four offer and result panels in `refs` to exist
// already, and sets refs.messageDialog itself. Dialogs and views come first because the presenters
// take them as constructor arguments.
void buildAdPanels(GameSceneRefs& refs)
{
    engine::addComponent<AdMobInterstitial>(refs.ads);
    // One video component serves both offers; the two presenters below share this pointer, as they
    // share `dialog`.
    auto* video = engine::addComponent<AdMobRewardVideo>(refs.ads);

    MessageDialogPresenter* dialog = buildMessageDialog(
        refs, QStringLiteral("MessageDialog"), QStringLiteral("動画の準備ができていません。\nしばらくしてから\nもう一度お試しください。"));
    refs.messageDialog = dialog->object() ? qobject_cast<QWidget*>(dialog->object()) : nullptr;
    // A reward (or anything else) that could not be saved is never passed over in silence.
    MessageDialogPresenter* saveError = buildMessageDialog(
        refs, QStringLiteral("SaveErrorDialog"),
        QStringLiteral("データを保存できませんでした。\n保存先の空き容量と\n書き込みの許可を\nご確認ください。"));
    // The notice sits on the managers object, not on the dialog, which starts inactive; it is
    // handed the dialog's widget to work with.
    engine::addComponent<SaveFailureNotice>(refs.managers, qobject_cast<QWidget*>(saveError->object()));
    AddQuestionView* addQuestion = buildAddQuestion(refs);
    AddQuestionResultView* addQuestionResult = buildAddQuestionResult(refs);
    DeleteAdView* deleteAd = buildDeleteAd(refs);
    DeleteAdResultView* deleteAdResult = buildDeleteAdResult(refs);

    // Each offer's presenter gets the title, its own panel and its result panel, the screens it
    // can move between, along with the shared video and dialog.
    engine::addComponent<AddQuestionPresenter>(refs.addQuestion, refs.title, refs.addQuestion, refs.addQuestionResult, addQuestion, video,
                                               dialog);
    engine::addComponent<AddQuestionResultPresenter>(refs.addQuestionResult, refs.title, refs.addQuestionResult, addQuestionResult);
    engine::addComponent<DeleteAdPresenter>(refs.deleteAd, refs.title, refs.deleteAd, refs.deleteAdResult, deleteAd, video, dialog);
    // Like the other result presenter, it gets neither video nor dialog: by this stage there is
    // only the title to go back to.
    engine::addComponent<DeleteAdResultPresenter>(refs.deleteAdResult, refs.title, refs.deleteAdResult, deleteAdResult);
}
