// The device going round a table played the hurried way, through the driver's real input
// (mouse, keyboard, touch) at the usual and the smallest window: after every learn button a
// player presses again at 0.45, 0.7, 1.0 and 1.6 seconds, because they were not sure the
// first press took, and no player ever sees a word but their own; a hold on the show button
// shows it. The talk and the result take the same slow second presses without ending.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <gtest/gtest.h>
#include <tuple>

#include "DriveClient.h"
#include "DriveSteps.h"

namespace {

enum class Input { Mouse, Keyboard, Touch };

const char* inputName(Input i) { return i == Input::Mouse ? "Mouse" : i == Input::Keyboard ? "Keyboard" : "Touch"; }
QString sizeName(const QSize& s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }
QString q(const char* s) { return QString::fromUtf8(s); }

// The tempos of a second press after the first, in seconds.
constexpr double kAgain[] = {0.45, 0.7, 1.0, 1.6};
constexpr int kPlayers = 5;

class HandOverTest : public ::testing::TestWithParam<std::tuple<QSize, Input>> {
protected:
    HandOverTest() : input(std::get<1>(GetParam())), game(bank.args() + QStringList{QStringLiteral("--size"), sizeName(std::get<0>(GetParam()))})
    {
        game.ok("ad fill off");
    }

    QPoint centre(const QString& control)
    {
        const QStringList v = game.ok("geometry " + control).split(' ');
        EXPECT_EQ(v.size(), 4) << control.toStdString();
        return v.size() == 4 ? QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()).center() : QPoint();
    }
    // A press someone makes after reading the screen.
    void read() { game.ok("frames 30"); }
    // One press: at a point (mouse or touch) or Enter on the focus.
    void pressAt(QPoint p)
    {
        if (input == Input::Keyboard)
            game.ok("key Return");
        else
            game.ok(QStringLiteral("%1 %2 %3").arg(input == Input::Touch ? "touch" : "click").arg(p.x()).arg(p.y()));
    }
    void press(const QString& control)
    {
        if (input == Input::Keyboard) tabTo(control.section('.', -1));
        pressAt(input == Input::Keyboard ? QPoint() : centre(control));
    }
    // Presses `at` again at each tempo after the press just made, running `check` after each.
    template <class Check>
    void pressAgain(QPoint at, Check check)
    {
        double elapsed = 0;
        for (double t : kAgain) {
            game.ok(QStringLiteral("frames %1").arg(qRound((t - elapsed) * 60)));
            elapsed = t;
            pressAt(at);
            check(t);
        }
    }
    void tabTo(const QString& name)
    {
        for (int i = 0; i < 12 && game.ok("focus") != name; ++i) game.ok("key Tab");
        ASSERT_EQ(game.ok("focus"), name);
    }
    void holdShow()
    {
        if (input == Input::Keyboard) {
            tabTo(QStringLiteral("ShowButton"));
            game.ok("keyhold Return 0.6");
            return;
        }
        const QPoint at = centre("ShowTheme.ShowButton");
        game.ok(QStringLiteral("%1 %2 %3 0.6").arg(input == Input::Touch ? "touchhold" : "hold").arg(at.x()).arg(at.y()));
    }
    void expectReady(int seat, const std::string& when)
    {
        EXPECT_EQ(game.ok("screen"), q("ShowTheme")) << when;
        EXPECT_EQ(game.ok("text ShowTheme.PlayerText"), readyText(QStringLiteral("プレイヤー%1").arg(seat))) << when;
        EXPECT_EQ(game.ok("visible ShowTheme.ThemeText"), q("false")) << "seat " << seat << " would see a word " << when;
    }

    Input input;
    OnePairBank bank;
    DriveClient game;
};

} // namespace

TEST_P(HandOverTest, NoSecondPressAtAnyTempoShowsTheNextPlayersWord)
{
    game.ok("tap Title.StartButton");
    for (int i = 3; i < kPlayers; ++i) game.ok("tap GameSettings.PlayerNumPlusButton");
    read();
    press("GameSettings.SettingCompleteButton");
    read();
    QStringList seen;
    for (int seat = 1; seat <= kPlayers; ++seat) {
        expectReady(seat, "before the hold");
        // A tap or a quick second tap on the show button shows nothing.
        if (input != Input::Keyboard) {
            const QPoint show = centre("ShowTheme.ShowButton");
            pressAt(show);
            pressAt(show);
            game.ok("frames 12");
            expectReady(seat, "after taps on the show button");
        }
        holdShow();
        ASSERT_EQ(game.ok("visible ShowTheme.ThemeText"), q("true")) << "the hold shows seat " << seat << "'s word";
        EXPECT_EQ(game.ok("text ShowTheme.PlayerText"), readyText(QStringLiteral("プレイヤー%1").arg(seat)));
        seen << game.ok("text ShowTheme.ThemeText");
        read();
        const QPoint learn = input == Input::Keyboard ? QPoint() : centre("ShowTheme.LearnButton");
        press("ShowTheme.LearnButton");
        if (seat == kPlayers) break;
        pressAgain(learn, [&](double t) { expectReady(seat + 1, "at a second press " + std::to_string(t) + " s after the learn button"); });
    }
    EXPECT_EQ(game.ok("visible ShowTheme.GameStartButton"), q("true"));

    // Each player saw their own word: the one the result lists for them.
    read();
    game.ok("tap ShowTheme.GameStartButton");
    game.ok("tap Talk.StopButton");
    game.ok("tap Talk.TalkFinishButton");
    game.ok("tap SelectWolf.OKButton");
    const QStringList rows = game.ok("rows Result").split(QStringLiteral(" | "));
    ASSERT_EQ(rows.size(), kPlayers);
    for (int i = 0; i < kPlayers; ++i) EXPECT_TRUE(rows[i].endsWith(seen[i])) << rows[i].toStdString() << " / " << seen[i].toStdString();
}

TEST_P(HandOverTest, TheTalkAndTheResultTakeSlowSecondPressesWithoutEnding)
{
    game.ok("tap Title.StartButton");
    settingsToTalk(game, defaultNames(3));
    read();

    // Stop, pressed again: resume lies in its place (and takes the focus), which is harmless.
    const QPoint stop = input == Input::Keyboard ? QPoint() : centre("Talk.StopButton");
    press("Talk.StopButton");
    pressAgain(stop, [&](double t) { EXPECT_EQ(game.ok("screen"), q("Talk")) << "at " << t << " s after stop"; });
    EXPECT_EQ(game.ok("screen"), q("Talk"));

    // The end of the talk, pressed again: nothing there starts another talk or shows the
    // result.
    if (game.ok("visible Talk.TalkFinishButton") != q("true")) {
        read();
        press("Talk.StopButton");
    }
    read();
    const QPoint finish = input == Input::Keyboard ? QPoint() : centre("Talk.TalkFinishButton");
    press("Talk.TalkFinishButton");
    pressAgain(finish, [&](double t) { EXPECT_EQ(game.ok("screen"), q("SelectWolf")) << "at " << t << " s after the end of the talk"; });

    // The result, pressed again where the wolf selection's button was: the result stays.
    read();
    const QPoint result = input == Input::Keyboard ? QPoint() : centre("SelectWolf.OKButton");
    press("SelectWolf.OKButton");
    pressAgain(result, [&](double t) { EXPECT_EQ(game.ok("screen"), q("Result")) << "at " << t << " s after the result was asked for"; });
    // A deliberate press leaves it.
    read();
    press("Result.RetryButton");
    EXPECT_EQ(game.ok("screen"), q("ShowTheme"));
}

INSTANTIATE_TEST_SUITE_P(Round, HandOverTest,
                         ::testing::Combine(::testing::Values(QSize(540, 960), QSize(360, 640)),
                                            ::testing::Values(Input::Mouse, Input::Keyboard, Input::Touch)),
                         [](const auto& info) {
                             return (sizeName(std::get<0>(info.param)) + QLatin1Char('_') + QLatin1String(inputName(std::get<1>(info.param))))
                                 .toStdString();
                         });
