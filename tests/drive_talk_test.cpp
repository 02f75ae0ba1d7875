// The talk timer played through the driver: the countdown, its buttons' limits, the
// background and the end of the talk.
#include <gtest/gtest.h>

#include "DriveClient.h"
#include "DriveSteps.h"

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// A three-player game on the talk timer, three minutes set.
struct TalkGame {
    explicit TalkGame(bool builtInBank = false) : game(builtInBank ? QStringList() : bank.args())
    {
        game.ok("tap Title.StartButton");
        words = settingsToTalk(game, defaultNames(3));
    }
    DriveAnswer time() { return game.ok("text Talk.TimeText"); }
    DriveAnswer screen() { return game.ok("screen"); }
    // Whole seconds pass as frames of one second, so the remaining time stays exact.
    void seconds(int n) { game.ok(QStringLiteral("frames %1 1").arg(n)); }
    DriveAnswer shown(const char* control) { return game.ok(q("visible Talk.") + q(control)); }

    OnePairBank bank;
    DriveClient game;
    QStringList words;
};

} // namespace

TEST(DriveTalk, TheCountdownShowsMinutesAndSecondsAndExactlyZeroIsNotYetTimeUp)
{
    TalkGame t;
    EXPECT_EQ(t.time(), q("3:00"));
    t.game.ok("frames 1");
    EXPECT_EQ(t.time(), q("2:59"));
    t.game.ok("frames 1 120");
    EXPECT_EQ(t.time(), q("0:59"));

    TalkGame z;
    z.game.ok("frames 1 180");
    EXPECT_EQ(z.time(), q("0:00"));
    EXPECT_EQ(z.screen(), q("Talk"));
    z.game.ok("frames 1");
    EXPECT_EQ(z.screen(), q("SelectWolf"));
}

TEST(DriveTalk, TheMinuteButtonsKeepTheirOddLimits)
{
    TalkGame t;
    const struct {
        const char* steps; // from 3:00: "-" a minute less, "+" a minute more, a number: seconds pass
        const char* shows; // at once
    } cases[] = {
        {"90 -", "1:01"},            // 90 s left: never under a minute, so 61 s
        {"135 -", "0:45"},           // under a minute: nothing changes
        {"60 -", "1:00"},            // exactly 120 s: 60 s
        {"+ + + + + + + + + + +", "14:00"},         // 840 s
        {"+ + + + + + + + + + + +", "15:00"},       // 840 s and a minute more: exactly 900 s
        {"+ + + + + + + + + + + + +", "15:01"},     // above 900 s: 901 s
        {"+ + + + + + + + + + + + 30 +", "15:01"},  // 870 s left, a minute more: 901 s
    };
    for (const auto& c : cases) {
        const QStringList steps = q(c.steps).split(QLatin1Char(' '));
        for (const QString& step : steps) {
            if (step == QLatin1String("-") || step == QLatin1String("+"))
                t.game.ok(step == QLatin1String("-") ? "tap Talk.TimeMinusButton" : "tap Talk.TimePlusButton");
            else
                t.seconds(step.toInt());
        }
        EXPECT_EQ(t.time(), q(c.shows)) << c.steps;
        // An extra talk starts again from the full time.
        t.game.ok("tap Talk.StopButton");
        t.game.ok("tap Talk.TalkFinishButton");
        t.game.ok("tap SelectWolf.ExtraButton");
        EXPECT_EQ(t.screen(), q("Talk"));
        EXPECT_EQ(t.time(), q("3:00"));
    }
}

TEST(DriveTalk, StopResumeAndTheFinishQuestion)
{
    TalkGame t;
    t.game.ok("tap Talk.StopButton");
    EXPECT_EQ(t.shown("StopButton"), q("false"));
    EXPECT_EQ(t.shown("TalkResumeButton"), q("true"));
    EXPECT_EQ(t.shown("TalkFinishButton"), q("true"));
    EXPECT_EQ(t.game.send("tap Talk.StopButton"), q("error Talk.StopButton is hidden"));
    // Stopped: time stands, and a minute more shows at once, still stopped.
    t.seconds(30);
    t.game.ok("tap Talk.TimePlusButton");
    EXPECT_EQ(t.time(), q("4:00"));
    t.seconds(1);
    EXPECT_EQ(t.time(), q("4:00"));
    t.game.ok("tap Talk.TalkResumeButton");
    EXPECT_EQ(t.shown("StopButton"), q("true"));
    t.seconds(1);
    EXPECT_EQ(t.time(), q("3:59"));

    // Stop, finish, no: still stopped, with the stopped buttons.
    t.game.ok("tap Talk.StopButton");
    t.game.ok("tap Talk.FinishButton");
    t.seconds(5);
    t.game.ok("tap Talk.Dialog.No");
    t.seconds(1);
    EXPECT_EQ(t.time(), q("3:59"));
    EXPECT_EQ(t.shown("StopButton"), q("false"));
    EXPECT_EQ(t.shown("TalkResumeButton"), q("true"));
    t.game.ok("tap Talk.TalkResumeButton");
    EXPECT_EQ(t.shown("StopButton"), q("true"));
    EXPECT_EQ(t.shown("TalkResumeButton"), q("false"));
    t.seconds(1);
    EXPECT_EQ(t.time(), q("3:58"));

    // Running, finish, no: running on.
    t.game.ok("tap Talk.FinishButton");
    t.seconds(5);
    t.game.ok("tap Talk.Dialog.No");
    t.seconds(1);
    EXPECT_EQ(t.time(), q("3:57"));
    EXPECT_EQ(t.shown("StopButton"), q("true"));
}

TEST(DriveTalk, TimeInTheBackgroundCountsWhetherRunningOrStopped)
{
    {
        TalkGame t; // running, 180 s left
        t.game.ok("background 120");
        t.game.ok("frames 1");
        EXPECT_EQ(t.time(), q("0:59"));
    }
    {
        TalkGame t; // running, 60 s left: the talk ends on return
        t.seconds(120);
        t.game.ok("background 120");
        t.game.ok("frames 1");
        EXPECT_EQ(t.screen(), q("SelectWolf"));
    }
    {
        TalkGame t; // stopped, 180 s left: two minutes off all the same, shown on return
        t.game.ok("tap Talk.StopButton");
        t.game.ok("background 120");
        EXPECT_EQ(t.time(), q("1:00"));
        t.game.ok("tap Talk.TalkResumeButton");
        t.game.ok("frames 1");
        EXPECT_EQ(t.time(), q("0:59"));
    }
    {
        TalkGame t; // stopped with 60 s left: the talk ends only after resume
        t.seconds(120);
        t.game.ok("tap Talk.StopButton");
        t.game.ok("background 120");
        t.seconds(2);
        EXPECT_EQ(t.screen(), q("Talk"));
        t.game.ok("tap Talk.TalkResumeButton");
        t.game.ok("frames 1");
        EXPECT_EQ(t.screen(), q("SelectWolf"));
    }
}

TEST(DriveTalk, TimeUpLeadsToTheWolfSelectionAndExtraTalkKeepsTheGame)
{
    TalkGame t(true); // the whole bank: a new draw would show other words
    t.seconds(181);
    EXPECT_EQ(t.screen(), q("SelectWolf"));
    t.game.ok("tap SelectWolf.ExtraButton");
    EXPECT_EQ(t.screen(), q("Talk"));
    EXPECT_EQ(t.time(), q("3:00"));
    t.seconds(10);
    // The result is the game whose words the players saw: extra talk draws nothing.
    QStringList words;
    for (const QString& row : talkToResult(t.game)) words.append(ResultRow::parse(row).word);
    EXPECT_EQ(words, t.words);
}
