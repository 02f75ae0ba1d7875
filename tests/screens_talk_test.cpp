// The talk timer: the per-frame countdown, the time buttons' rules, stop/resume/finish and
// the time spent in the background.
#include <QAbstractButton>
#include <QLabel>

#include "TestRun.h"
#include "platform/headless/HeadlessHost.h"
#include "screens/TalkPresenter.h"
#include "screens/ui/Button.h"

namespace {

class TalkScreenTest : public GameSceneTest {
protected:
    void SetUp() override
    {
        GameSceneTest::SetUp();
        startRound();
        revealAll();
        ASSERT_EQ(screens(), QStringList{"Talk"});
    }
    TalkPresenter* talk() { return presenter<TalkPresenter>("Talk"); }
    QString time() { return text("Talk", "TimeText"); }
    float left() { return talk()->TalkTime(); }
    // Brings the remaining time to exactly `seconds` (more minutes first, then the countdown).
    void setLeft(float seconds)
    {
        while (left() < seconds) press("Talk", "TimePlusButton");
        frames(1, left() - seconds);
        ASSERT_FLOAT_EQ(left(), seconds);
    }
    // The running/stopped buttons: "stop" or "resume+finish".
    QString buttons()
    {
        QStringList s;
        if (shown("Talk", "StopButton")) s << "stop";
        if (shown("Talk", "TalkResumeButton")) s << "resume";
        if (shown("Talk", "TalkFinishButton")) s << "finish";
        return s.join('+');
    }
};

} // namespace

TEST_F(TalkScreenTest, CountsDownFromTheSetTimeFrameByFrame)
{
    EXPECT_EQ(time(), "3:00");
    EXPECT_EQ(buttons(), "stop");
    frames(1);
    EXPECT_EQ(time(), "2:59");
    setLeft(59.9f);
    EXPECT_EQ(time(), "0:59");
}

TEST_F(TalkScreenTest, FramesOnlyAtTheSecondsItAsksForShowEverySecondUntilTheEnd)
{
    // As the real loop runs the talk while nothing else moves: each frame comes when the
    // countdown asked for it. Every second must show, and the talk must still end on time.
    frames(1);
    setLeft(12.5f);
    QStringList shown{time()};
    int framesRun = 0;
    while (screens() == QStringList{"Talk"} && framesRun < 100) {
        const double due = talk()->frameDueAt() - e().realtimeSinceStartup();
        ASSERT_GT(due, 0.0);
        ASSERT_LE(due, 1.01);
        frames(1, due);
        ++framesRun;
        if (screens() == QStringList{"Talk"}) shown << time();
    }
    EXPECT_EQ(screens(), QStringList{"SelectWolf"});
    EXPECT_EQ(shown.join(' '), "0:12 0:11 0:10 0:09 0:08 0:07 0:06 0:05 0:04 0:03 0:02 0:01 0:00");
    EXPECT_EQ(framesRun, 13);

    // Stopped, the countdown asks for nothing.
    tap("SelectWolf", "ExtraButton");
    press("Talk", "StopButton");
    frames(1);
    EXPECT_LT(talk()->frameDueAt(), 0);
}

TEST_F(TalkScreenTest, TimeButtonsFollowTheirRulesAndShowAtOnce)
{
    struct Case {
        float left;
        const char* button;
        float after;
        const char* shown;
    } cases[] = {
        {90, "TimeMinusButton", 61, "1:01"},   {45, "TimeMinusButton", 45, "0:45"},  {120, "TimeMinusButton", 60, "1:00"},
        {870, "TimePlusButton", 901, "15:01"}, {840, "TimePlusButton", 900, "15:00"}, {30, "TimePlusButton", 90, "1:30"},
    };
    for (const Case& c : cases) {
        for (const bool stopped : {false, true}) {
            SCOPED_TRACE(std::to_string(c.left) + " " + c.button + (stopped ? " stopped" : " running"));
            talk()->Initialize();
            setLeft(c.left);
            if (stopped) tap("Talk", "StopButton");
            press("Talk", c.button);
            EXPECT_FLOAT_EQ(left(), c.after);
            EXPECT_EQ(time(), c.shown);
            frames(1);
            EXPECT_EQ(talk()->IsStop(), stopped);
            EXPECT_FLOAT_EQ(left(), stopped ? c.after : c.after - 1 / 60.0f);
        }
    }
}

TEST_F(TalkScreenTest, TheTimeTextFormat)
{
    EXPECT_EQ(TalkPresenter::GetTimeString(180), "3:00");
    EXPECT_EQ(TalkPresenter::GetTimeString(59), "0:59");
    EXPECT_EQ(TalkPresenter::GetTimeString(901), "15:01");
    EXPECT_EQ(TalkPresenter::GetTimeString(0), "0:00");
}

TEST_F(TalkScreenTest, StopTwiceChangesNothingAndTheTimeStandsUntilResume)
{
    frames(60); // 179 s left
    tap("Talk", "StopButton");
    EXPECT_TRUE(talk()->IsStop());
    EXPECT_EQ(buttons(), "resume+finish");
    const float held = left();
    auto* stop = qobject_cast<QAbstractButton*>(control("Talk", "StopButton"));
    stop->click(); // hidden, but a second press must not matter either
    EXPECT_EQ(buttons(), "resume+finish");
    frames(120);
    EXPECT_EQ(time(), "2:59");
    EXPECT_FLOAT_EQ(left(), held);
    tap("Talk", "TalkResumeButton");
    EXPECT_EQ(buttons(), "stop");
    frames(1);
    EXPECT_LT(left(), held);
}

TEST_F(TalkScreenTest, FinishThenNoGoesBackToWhatTheCountdownWasDoing)
{
    // Stopped before the question: stopped after "no", with the stopped buttons.
    tap("Talk", "StopButton");
    tap("Talk", "FinishButton");
    EXPECT_TRUE(dialogOpen("Talk"));
    const float held = left();
    frames(30);
    answer("Talk", false);
    EXPECT_FALSE(dialogOpen("Talk"));
    frames(30);
    EXPECT_FLOAT_EQ(left(), held);
    EXPECT_TRUE(talk()->IsStop());
    EXPECT_EQ(buttons(), "resume+finish");
    tap("Talk", "TalkResumeButton");
    EXPECT_EQ(buttons(), "stop");

    // Running before it: halted under the question, running again after "no".
    tap("Talk", "FinishButton");
    EXPECT_TRUE(talk()->IsStop());
    const float asked = left();
    frames(30);
    EXPECT_FLOAT_EQ(left(), asked);
    answer("Talk", false);
    frames(30);
    EXPECT_LT(left(), asked);
    EXPECT_FALSE(talk()->IsStop());
    EXPECT_EQ(buttons(), "stop");

    tap("Talk", "FinishButton");
    answer("Talk", true);
    EXPECT_EQ(screens(), QStringList{"GameSettings"});
    EXPECT_FALSE(dialogOpen("Talk"));
}

TEST_F(TalkScreenTest, TimeInTheBackgroundIsTakenOffOnReturn)
{
    // Running, 180 s left: two minutes away leave 60 s.
    background(120);
    EXPECT_NEAR(left(), 60, 1e-3);
    frames(1);
    EXPECT_EQ(time(), "0:59");

    // Stopped: the same two minutes count, and show on return; the talk ends once it runs
    // again.
    tap("Talk", "StopButton");
    background(120);
    EXPECT_FLOAT_EQ(left(), 0);
    EXPECT_EQ(time(), "0:00");
    frames(5);
    EXPECT_EQ(screens(), QStringList{"Talk"});
    tap("Talk", "TalkResumeButton");
    EXPECT_EQ(screens(), QStringList{"SelectWolf"});
}

TEST_F(TalkScreenTest, RunningOutEndsTheTalkButExactlyZeroDoesNot)
{
    setLeft(0.5f);
    frames(1, 0.5);
    EXPECT_EQ(screens(), QStringList{"Talk"});
    EXPECT_EQ(time(), "0:00");
    frames(1);
    EXPECT_EQ(screens(), QStringList{"SelectWolf"});
    EXPECT_FLOAT_EQ(left(), 0);
}

TEST_F(TalkScreenTest, ExtraTalkStartsAgainFromTheFullTime)
{
    frames(600); // 170 s left
    tap("Talk", "StopButton");
    tap("Talk", "TalkFinishButton");
    ASSERT_EQ(screens(), QStringList{"SelectWolf"});
    tap("SelectWolf", "ExtraButton");
    EXPECT_EQ(screens(), QStringList{"Talk"});
    EXPECT_EQ(buttons(), "stop");
    EXPECT_FALSE(dialogOpen("Talk"));
    EXPECT_NEAR(left(), 180 - 1 / 60.0, 1e-4);
}

TEST_F(TalkScreenTest, TheHiddenShortcutLeavesThreeSeconds)
{
    EXPECT_FALSE(shown("Talk", "DebugButton"));
    qobject_cast<QAbstractButton*>(control("Talk", "DebugButton"))->click();
    frames(60 * 3 - 1);
    EXPECT_EQ(screens(), QStringList{"Talk"});
    frames(2);
    EXPECT_EQ(screens(), QStringList{"SelectWolf"});
}

// The hint under the heading names this game's number of wolves; with the automatic split,
// whose number nobody is told, it names none.
TEST_F(TalkScreenTest, TheHintNamesTheNumberOfWolves)
{
    auto hint = [&] { return panel("Talk")->findChild<QLabel*>("TalkHint")->text(); };
    auto replay = [&] {
        tap("Talk", "FinishButton");
        answer("Talk", true);
        ASSERT_EQ(screens(), QStringList{"GameSettings"});
    };
    EXPECT_EQ(hint(), "お題について話して、\nひとりだけ違うお題の「ウルフ」を探そう。");

    replay();
    tap("GameSettings", "PlayerNumPlusButton");
    tap("GameSettings", "PlayerNumPlusButton");
    tap("GameSettings", "MinorityPlayerNumButton"); // 5 players, 2 wolves
    startRound();
    revealAll();
    EXPECT_EQ(hint(), "お題について話して、\n違うお題の「ウルフ」2人を探そう。");

    replay();
    tap("GameSettings", "OmakaseToggle");
    for (int game = 0; game < 4; ++game) { // whatever number is drawn
        startRound();
        revealAll();
        EXPECT_EQ(hint(), "お題について話して、\n違うお題の「ウルフ」を探そう。");
        replay();
    }
}

// The minute buttons dim when their step would change nothing: minus under a minute (also as
// the count runs below one), plus at the longest time.
TEST_F(TalkScreenTest, MinuteButtonsThatCanDoNothingAreDimmed)
{
    auto idle = [&](const char* accessor) { return ui::isIdle(qobject_cast<QAbstractButton*>(control("Talk", accessor))); };
    EXPECT_FALSE(idle("TimeMinusButton"));
    EXPECT_FALSE(idle("TimePlusButton"));
    setLeft(60.5f);
    frames(1);
    EXPECT_FALSE(idle("TimeMinusButton"));
    frames(60);
    EXPECT_TRUE(idle("TimeMinusButton")) << "under a minute";
    tap("Talk", "TimePlusButton");
    EXPECT_FALSE(idle("TimeMinusButton"));
    for (int i = 0; i < 15; ++i) tap("Talk", "TimePlusButton");
    EXPECT_TRUE(idle("TimePlusButton")) << "at the longest time";
}
