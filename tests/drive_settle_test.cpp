// Hurried input played through the driver's real input path (click, key): a double tap or a
// double Enter acts once, whatever appears under the finger or takes the focus in between,
// and a single press after the settle time acts as always.
#include <QRect>
#include <gtest/gtest.h>

#include "DriveClient.h"
#include "DriveSteps.h"

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

enum class Input { Click, Enter, Touch };

// A three-player game with the one-pair bank and no interstitials, on the title screen.
struct HurriedGame {
    explicit HurriedGame(Input input) : input(input), game(bank.args()) { game.ok("ad fill off"); }

    QRect rect(const QString& control)
    {
        const QStringList v = game.ok("geometry " + control).split(' ');
        EXPECT_EQ(v.size(), 4) << control.toStdString();
        return v.size() == 4 ? QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()) : QRect();
    }
    // A tap at a point: by mouse, or by finger on a touch screen.
    void clickAt(QPoint p) { game.ok(QStringLiteral("%1 %2 %3").arg(input == Input::Touch ? "touch" : "click").arg(p.x()).arg(p.y())); }
    // A player who has read the screen: more than the settle time passes.
    void wait() { game.ok("frames 30"); }
    // `times` presses at once, by mouse at the control's centre or by Enter on the focus.
    void press(const QString& control, int times = 1)
    {
        const QPoint at = input != Input::Enter ? rect(control).center() : QPoint();
        for (int i = 0; i < times; ++i)
            if (input != Input::Enter)
                clickAt(at);
            else
                game.ok("key Return");
    }
    void hurried(const QString& control, int times = 2) { press(control, times); }
    // Moves the keyboard focus with Tab to `control` (an object name), a few steps at most.
    void tabTo(const QString& control)
    {
        for (int i = 0; i < 12 && game.ok("focus") != control; ++i) game.ok("key Tab");
        EXPECT_EQ(game.ok("focus"), control);
    }
    // The show button held long enough: by mouse at its centre, or by Enter once the focus
    // has moved there from the card.
    void reveal()
    {
        if (input != Input::Enter) {
            const QPoint at = rect("ShowTheme.ShowButton").center();
            game.ok(QStringLiteral("%1 %2 %3 0.6").arg(input == Input::Touch ? "touchhold" : "hold").arg(at.x()).arg(at.y()));
        } else {
            tabTo(QStringLiteral("ShowButton"));
            game.ok("keyhold Return 0.6");
        }
    }

    DriveAnswer screen() { return game.ok("screen"); }
    DriveAnswer ok(const QString& c) { return game.ok(c); }
    // On the ready sub-panel of `seat`, the word out of sight.
    void expectReady(int seat)
    {
        EXPECT_EQ(screen(), q("ShowTheme"));
        EXPECT_EQ(ok("text ShowTheme.PlayerText"), readyText(QStringLiteral("プレイヤー%1").arg(seat)));
        EXPECT_EQ(ok("visible ShowTheme.ThemeText"), q("false"));
    }
    void expectLearn(int seat)
    {
        EXPECT_EQ(screen(), q("ShowTheme"));
        EXPECT_EQ(ok("text ShowTheme.PlayerText"), readyText(QStringLiteral("プレイヤー%1").arg(seat)));
        EXPECT_EQ(ok("visible ShowTheme.ThemeText"), q("true"));
    }

    Input input;
    OnePairBank bank;
    DriveClient game;
};

// One round with a hurried press at every place where the next control appears under the
// finger or takes the focus; every other press comes after the settle time.
void playHurried(Input input)
{
    HurriedGame g(input);
    g.ok("tap Title.StartButton");
    g.wait();
    g.hurried("GameSettings.SettingCompleteButton");
    g.expectReady(1);

    g.wait();
    const QRect show = g.rect("ShowTheme.ShowButton");
    // The show button takes a hold: presses at once show nothing (Enter: the focus is on the
    // card, where it does nothing).
    g.hurried("ShowTheme.ShowButton");
    g.expectReady(1);
    g.reveal();
    g.expectLearn(1);
    if (input != Input::Enter) {
        // Even unhurried, a second tap where the show button was finds nothing to press.
        g.wait();
        g.clickAt(show.center());
        g.expectLearn(1);
    }

    g.wait();
    g.hurried("ShowTheme.LearnButton");
    g.expectReady(2);
    for (int seat = 2; seat <= 3; ++seat) {
        g.wait();
        g.reveal();
        g.expectLearn(seat);
        g.wait();
        if (seat < 3) {
            g.press("ShowTheme.LearnButton");
            g.expectReady(seat + 1);
        } else {
            // The last learn button sits where the game-start sub-panel has its way back.
            g.hurried("ShowTheme.LearnButton");
        }
    }
    EXPECT_EQ(g.screen(), q("ShowTheme"));
    EXPECT_EQ(g.ok("visible ShowTheme.GameStartButton"), q("true"));

    g.wait();
    g.hurried("ShowTheme.GameStartButton");
    EXPECT_EQ(g.screen(), q("Talk"));
    EXPECT_EQ(g.ok("visible Talk.StopButton"), q("true"));

    // Stop, then whatever shows in its place: the end of the talk, and on the next screen
    // the extra talk.
    g.wait();
    g.hurried("Talk.StopButton", 3);
    EXPECT_EQ(g.screen(), q("Talk"));
    EXPECT_EQ(g.ok("visible Talk.TalkResumeButton"), q("true"));
    // One press after the settle time: a mouse on resume, Enter on the focus, which is there.
    g.wait();
    g.press("Talk.TalkResumeButton");
    EXPECT_EQ(g.ok("visible Talk.StopButton"), q("true"));

    g.wait();
    g.press("Talk.StopButton");
    g.wait();
    if (input == Input::Enter) g.tabTo(QStringLiteral("TalkFinishButton"));
    g.hurried("Talk.TalkFinishButton", 3);
    EXPECT_EQ(g.screen(), q("SelectWolf"));

    g.wait();
    // The keyboard starts on the card: Enter there does nothing, Tab goes on to the result.
    g.ok("key Return");
    EXPECT_EQ(g.screen(), q("SelectWolf"));
    if (input != Input::Enter)
        g.press("SelectWolf.OKButton");
    else {
        g.tabTo(QStringLiteral("OKButton"));
        g.hurried("SelectWolf.OKButton");
    }
    EXPECT_EQ(g.screen(), q("Result"));

    // The result's ways out wait a second; the keyboard starts on the list.
    g.ok("frames 66");
    if (input == Input::Enter) g.tabTo(QStringLiteral("RetryButton"));
    g.hurried("Result.RetryButton");
    g.expectReady(1);
}

} // namespace

TEST(DriveSettle, ADoubleTapActsOnceEverywhereInARound) { playHurried(Input::Click); }

TEST(DriveSettle, ADoubleEnterActsOnceEverywhereInARound) { playHurried(Input::Enter); }

TEST(DriveSettle, ADoubleTouchActsOnceEverywhereInARound) { playHurried(Input::Touch); }

TEST(DriveSettle, TheRevealsTwoButtonsAndTheButtonsThatOpenItNeverShareAPlace)
{
    HurriedGame g(Input::Click);
    g.ok("tap Title.StartButton");
    const QRect complete = g.rect("GameSettings.SettingCompleteButton");
    g.ok("tap GameSettings.SettingCompleteButton");
    const QRect show = g.rect("ShowTheme.ShowButton");
    g.ok("tap ShowTheme.ShowButton");
    const QRect learn = g.rect("ShowTheme.LearnButton");
    EXPECT_FALSE(show.intersects(learn));
    EXPECT_FALSE(show.intersects(complete));
    g.ok("tap ShowTheme.LearnButton");
    revealAll(g.game, {QStringLiteral("プレイヤー2"), QStringLiteral("プレイヤー3")});
    g.ok("tap ShowTheme.GameStartButton");
    g.ok("tap Talk.StopButton");
    g.ok("tap Talk.TalkFinishButton");
    g.ok("tap SelectWolf.OKButton");
    EXPECT_FALSE(show.intersects(g.rect("Result.RetryButton")));
    EXPECT_FALSE(show.intersects(g.rect("Result.OKButton")));
}

TEST(DriveSettle, ADialogTakesNoAnswerWhileItOpens)
{
    HurriedGame g(Input::Click);
    g.ok("tap Title.StartButton");
    settingsToTalk(g.game, defaultNames(3));
    g.ok("tap Talk.FinishButton");
    const QPoint yes = g.rect("Talk.Dialog.Yes").center();
    g.clickAt(yes);
    g.ok("key Return"); // the focus is on no
    g.ok("key Escape");
    EXPECT_EQ(g.screen(), q("Talk Talk.Dialog"));
    g.wait();
    g.clickAt(yes);
    EXPECT_EQ(g.screen(), q("GameSettings"));
}

// Closing a dialog uncovers the screen below as if it had just appeared: the second Enter
// presses nothing there, and the focus goes back to the card, not to the show button.
TEST(DriveSettle, WhatAClosingDialogUncoversTakesNoHurriedPress)
{
    HurriedGame g(Input::Enter);
    g.ok("tap Title.StartButton");
    g.ok("tap GameSettings.SettingCompleteButton");
    g.ok("tap ShowTheme.ChangeQuestiongButton");
    g.wait();
    g.ok("key Return");
    g.ok("key Return");
    g.expectReady(1);
    g.wait();
    g.ok("key Return"); // the focus is back on the card, where Enter does nothing
    g.expectReady(1);
    g.reveal();
    g.expectLearn(1);
}

// Typed through the keyboard: Enter goes on to the next player's name, never to the row's
// reset (where a second Enter erased the name just typed), and after the last name to OK.
TEST(DriveSettle, EnterInANameGoesOnToTheNextNameAndAfterTheLastToOK)
{
    HurriedGame g(Input::Enter);
    g.ok("tap Title.StartButton");
    g.ok("tap GameSettings.NameSettingButton");
    g.wait();
    g.clickAt(g.rect("PlayerSetting.1.NameInputField").center());
    for (const char* k : {"key A", "key B", "key Return", "key Return", "key C", "key D", "key Return"}) g.ok(k);
    EXPECT_EQ(g.ok("rows PlayerSetting"), q("プレイヤー1 1 ab | プレイヤー2 2 | プレイヤー3 3 cd"));
    EXPECT_EQ(g.screen(), q("PlayerSetting"));
    g.ok("key Return"); // OK has the focus
    EXPECT_EQ(g.screen(), q("GameSettings"));
    g.ok("tap GameSettings.NameSettingButton");
    EXPECT_EQ(g.ok("rows PlayerSetting"), q("ab 1 | プレイヤー2 2 | cd 3"));
}
