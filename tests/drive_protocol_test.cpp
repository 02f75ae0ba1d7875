// The driver's protocol: one answer line per command line, errors instead of crashes.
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
