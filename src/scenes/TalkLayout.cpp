// The talk timer: the time on its dial, the minute buttons, stop and resume, and the dialog
// that ends the game.
#include "ScreenLayout.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>

#include "GameSceneLayout.h"
#include "engine/Engine.h"
#include "scenes/Dialogs.h"
#include "screens/TalkHint.h"
#include "screens/TalkPresenter.h"
#include "screens/ui/Button.h"
#include "screens/ui/Style.h"
#include "screens/ui/Dial.h"
#include "screens/ui/FitLabel.h"

namespace layout {

using ui::button;

namespace {

// Shows `other` exactly while `shown` is hidden: two controls that take turns in one place.
class ShownInstead : public QObject {
public:
    ShownInstead(QWidget* shown, QWidget* other) : QObject(shown), other_(other)
    {
        shown->installEventFilter(this);
        other_->setVisible(shown->isHidden());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            other_->setVisible(static_cast<QWidget*>(watched)->isHidden());
        return false;
    }

private:
    QWidget* other_;
};

} // namespace

TalkView* buildTalk(GameSceneRefs& refs, QWidget** dialog, ui::Dial** dialOut)
{
    QVBoxLayout* v = nullptr;
    QWidget* p = nullptr;
    refs.talk = screenPanel(refs, QStringLiteral("Talk"), &v, &p, 14);

    auto* finish = named(button(p, QStringLiteral("終了"), "danger", QStringLiteral("ゲームを終了")), "FinishButton");
    headingRow(p, v, QStringLiteral("話し合い"), muteButton(p), finish);
    // Under the heading, the hint while the talk runs, and the end of the talk in its place
    // while it is stopped: away from every button of the running talk (see the rule in
    // ScreenLayout.h), so that no second press on stop, and no press on a minute button
    // as the time runs out, ends the talk.
    auto* hintSlot = new QWidget(p);
    hintSlot->setObjectName(QStringLiteral("HintSlot"));
    auto* hs = new QVBoxLayout(hintSlot);
    hs->setContentsMargins(0, 0, 0, 0);
    QLabel* hint = ui::label(hintSlot, TalkHint::Text(1, false), "body");
    hint->setAlignment(Qt::AlignCenter);
    hint->setObjectName(QStringLiteral("TalkHint"));
    engine::addComponent<TalkHint>(hint);
    hs->addWidget(hint);
    auto* talkFinish = named(button(hintSlot, QStringLiteral("話し合い終了"), "secondary", QStringLiteral("話し合いを終える")), "TalkFinishButton");
    hs->addWidget(talkFinish);
    new ShownInstead(talkFinish, hint);
    v->addWidget(hintSlot);
    v->addStretch(1);

    // The time on a round face, readable from across the table.
    auto* dial = new ui::Dial(p);
    dial->setObjectName(QStringLiteral("Dial"));
    // The dial sets the number's largest size as it grows; 132 px until it is laid out.
    auto* time = named(new ui::FitLabel(QStringLiteral("0:00"), 132, 24, dial), "TimeText");
    time->setWordWrap(false); // a time shrinks rather than break in two
    time->setProperty("role", "timer");
    time->setFont(ui::font(132, true));
    dial->setContent(time);
    v->addWidget(dial, 3);
    *dialOut = dial;

    v->addStretch(1);

    // The minute buttons and stop, in a band of fixed height at the bottom: the wolf
    // selection keeps the same band free of buttons.
    auto* band = new QWidget(p);
    band->setObjectName(QStringLiteral("TalkButtonsBand"));
    band->setFixedHeight(kTalkButtonsBand);
    auto* bv = new QVBoxLayout(band);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->setSpacing(14);
    bv->addStretch(1);
    auto* adjust = new QHBoxLayout;
    adjust->setSpacing(12);
    adjust->addWidget(named(button(band, QStringLiteral("−1分"), "secondary", QStringLiteral("1分減らす")), "TimeMinusButton"));
    adjust->addWidget(named(button(band, QStringLiteral("+1分"), "secondary", QStringLiteral("1分増やす")), "TimePlusButton"));
    bv->addLayout(adjust);

    // Resume takes the stop button's very place, so a second press on stop resumes (no
    // harm done), and the focus goes with it: a second Enter does the same.
    auto* stopPlace = new QWidget(band);
    stopPlace->setObjectName(QStringLiteral("StopPlace"));
    auto* sp = new QVBoxLayout(stopPlace);
    sp->setContentsMargins(0, 0, 0, 0);
    auto* stop = named(bigButton(stopPlace, sp, QStringLiteral("ストップ"), "primary", 76, refs.talk), "StopButton");
    auto* resume = named(bigButton(stopPlace, sp, QStringLiteral("再開"), "primary", 76), "TalkResumeButton");
    bv->addWidget(stopPlace);
    v->addWidget(band);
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

} // namespace layout
