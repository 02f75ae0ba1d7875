// The driver's protocol: one answer line per command line, errors instead of crashes.
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DriveClient.h"

TEST(DriveProtocol, EveryLineGetsOneAnswerAndBadInputIsRefused)
{
    DriveClient game;
    const struct {
        const char* command;
        const char* answer;
    } cases[] = {
        {"dance", "error unknown command: dance"},
        {"", "error empty command"},
        {"   ", "error empty command"},
        {"frames", "error usage: frames N [DT]"},
        {"frames -1", "error frame count must be a whole number from 0: -1"},
        {"frames 2 x", "error frame time is not a number: x"},
        {"frames 2 -0.5", "error frame time must not be negative"},
        {"background -3", "error seconds must not be negative"},
        {"clock soon", "error seconds is not a number: soon"},
        {"seed 1.5", "error seed must be a whole number: 1.5"},
        {"tap", "error usage: tap P.C"},
        {"tap Nowhere.StartButton", "error no screen or dialog named Nowhere"},
        {"tap Title..StartButton", "error bad control path: Title..StartButton"},
        {"type Title.X", "error usage: type P.ROW.C TEXT"},
        {"frames 3", "ok"},
        {"frames 0", "ok"},
        {"clock -60", "ok"},
        {"seed -7", "ok"},
        {"background 0.5", "ok"},
        {"opened", "ok"},
    };
    for (const auto& c : cases) EXPECT_EQ(game.send(QString::fromUtf8(c.command)), QString::fromUtf8(c.answer)) << c.command;
    // Still answering in step after all of that.
    EXPECT_EQ(game.send(QStringLiteral("screen")).left(2), QStringLiteral("ok"));
}

TEST(DriveProtocol, QuitEndsTheDriverAndABadBankStopsItAtStart)
{
    DriveClient game;
    EXPECT_EQ(game.send(QStringLiteral("quit")), QStringLiteral("ok"));
    EXPECT_TRUE(game.send(QStringLiteral("screen")).startsWith(QStringLiteral("error driver:")));

    DriveClient broken({QStringLiteral("--bank"), QStringLiteral("/nonexistent/bank.csv")});
    EXPECT_TRUE(broken.send(QStringLiteral("screen")).startsWith(QStringLiteral("error driver:")));
}

// `controls` offers every control a player can press, including those no view lists, each
// once; the random-play test picks from it.
TEST(DriveProtocol, ControlsOffersEveryPressableControlOnce)
{
    DriveClient game;
    const QStringList title = game.ok("controls").split(' ', Qt::SkipEmptyParts);
    for (const char* expected : {"tap:Title.StartButton", "tap:Title.MuteButton", "tap:Title.PrivacyPolicyButton"})
        EXPECT_TRUE(title.contains(QString::fromUtf8(expected))) << expected << " in " << title.join(' ').toStdString();
    EXPECT_EQ(QSet<QString>(title.begin(), title.end()).size(), title.size()) << title.join(' ').toStdString();

    // The switch it offers is saved and read back by the next launch.
    game.ok("tap Title.MuteButton");
    game.ok("restart");
    EXPECT_EQ(game.ok("text Title.MuteButton"), QString::fromUtf8("♪ オフ"));

    game.ok("tap Title.StartButton");
    EXPECT_TRUE(game.ok("controls").split(' ').contains("tap:GameSettings.RulesButton"));
}

// A shot shows the screen as laid out, also straight after a tap that changed it (a number
// that grew a digit, a list that has just been made): the same picture as a moment later.
TEST(DriveProtocol, AShotStraightAfterATapShowsTheScreenLaidOut)
{
    QTemporaryDir dir;
    DriveClient game;
    game.ok("tap Title.StartButton");
    game.ok("frames 2");
    const auto shotsMatch = [&](const QString& name) {
        const QString now = dir.filePath(name + "-now.png"), later = dir.filePath(name + "-later.png");
        game.ok("shot " + now);
        game.ok("frames 30");
        game.ok("shot " + later);
        const QImage a(now), b(later);
        return !a.isNull() && a == b;
    };
    for (int i = 0; i < 7; ++i) game.ok("tap GameSettings.PlayerNumPlusButton");
    EXPECT_EQ(game.ok("text GameSettings.PlayerNumText"), "10");
    EXPECT_TRUE(shotsMatch("ten-players"));
    for (int i = 0; i < 20; ++i) game.ok("tap GameSettings.PlayerNumPlusButton");
    game.ok("tap GameSettings.NameSettingButton");
    EXPECT_TRUE(shotsMatch("thirty-names"));
}
