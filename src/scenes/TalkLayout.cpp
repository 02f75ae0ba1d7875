// The talk timer: the time on its dial, the minute buttons, stop and resume, and the dialog
// that ends the game.
#include "ScreenLayout.h"

#include <QBoxLayout>
#include <QLabel>

#include "GameSceneLayout.h"
#include "engine/Engine.h"
#include "scenes/Dialogs.h"
#include "screens/TalkHint.h"
#include "screens/TalkPresenter.h"
#include "screens/ui/Style.h"
#include "screens/ui/Widgets.h"

namespace layout {

using ui::button;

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
    auto* time = named(new ui::FitLabel(QStringLiteral("0:00"), 132, 24, dial), "TimeText");
    time->setWordWrap(false); // a time shrinks rather than break in two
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

} // namespace layout
