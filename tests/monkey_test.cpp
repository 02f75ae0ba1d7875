// Random play through the test driver: taps on whatever a player could reach, typed texts
// of every awkward kind, frames, trips to the background, clock jumps and relaunches. After
// every step the game must hold together: one screen shown, fewer wolves than citizens,
// one player entry per seat numbered 1 to the player count, and nothing a player could
// reach may fail.
#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DriveClient.h"

namespace {

int stepsPerSeed()
{
    // ./test runs a short walk; the robustness command asks for the long one.
    const int n = qEnvironmentVariableIntValue("ODDWORD_MONKEY_STEPS");
    return n > 0 ? n : 300;
}

const QStringList kScreens = {"Title", "GameSettings", "PlayerSetting", "ShowTheme", "Talk", "SelectWolf",
                              "Result", "AddQuestion", "AddQuestionResult", "DeleteAd", "DeleteAdResult"};

QString awkwardText(QRandomGenerator& rng)
{
    switch (rng.bounded(6)) {
    case 0: return QString(int(rng.bounded(1, 200)), QChar(0x3042 + int(rng.bounded(80)))); // long kana
    case 1: return QString::fromUtf8("🐺🦊👨‍👩‍👧‍👦🇯🇵");
    case 2: return QString::fromUtf8("a\tb\x01\x02\x1b[31mc\x7f");
    case 3: return QString::fromUtf8("שלום עולם مرحبا");
    case 4: return QStringLiteral("   ");
    default: return QStringLiteral("ゆうき") + QString::number(rng.bounded(1000));
    }
}

class MonkeyTest : public ::testing::TestWithParam<int> {};

// The walk of one seed: every command sent and what the game showed after it, one line a
// step. The wall clock starts at a moment of the seed's own rather than now, so a restart
// (which seeds the game from the clock's milliseconds) draws the same on every run: a seed
// that fails, fails again.
QStringList walk(int seed, int steps)
{
    QRandomGenerator rng{quint32(seed)};
    QTemporaryDir dir;
    const QString start = QDateTime(QDate(2026, 12, 23), QTime(10, 0)).addMSecs(seed * 7919LL).toString(Qt::ISODateWithMs);
    DriveClient game({"--data-dir", dir.path(), "--start-time", start});
    game.ok(QStringLiteral("seed %1").arg(seed));
    const QRegularExpression modelLine(R"(players=(\d+) minority=(\d+) majority=(\d+) seats=([\d,]*))");

    QStringList transcript;
    QString last;
    for (int step = 0; step < steps; ++step) {
        const QString screen = game.ok("screen");
        const int r = int(rng.bounded(100));
        if (screen.contains("Ad.")) {
            last = rng.bounded(2) ? "ad reward" : "ad close";
            game.send(last); // the ad may have closed meanwhile; either answer is fine
        } else if (r < 70) {
            const QStringList reachable = game.ok("controls").split(' ', Qt::SkipEmptyParts);
            if (reachable.isEmpty()) {
                last = "frames 1";
                game.ok(last);
            } else {
                const QString pick = reachable[int(rng.bounded(reachable.size()))];
                const QString target = pick.section(':', 1);
                last = pick.startsWith("type:") ? "type " + target + " " + awkwardText(rng) : "tap " + target;
                const QString answer = game.send(last);
                EXPECT_TRUE(answer.startsWith("ok")) << "step " << step << ": " << last.toStdString() << " -> " << answer.toStdString();
            }
        } else if (r < 85) {
            last = QStringLiteral("frames %1 %2").arg(rng.bounded(1, 240)).arg(rng.bounded(2) ? 1.0 / 60 : 0.25);
            game.ok(last);
        } else if (r < 92) {
            last = QStringLiteral("background %1").arg(rng.bounded(1, 400));
            game.ok(last);
        } else if (r < 97) {
            last = QStringLiteral("clock %1").arg(rng.bounded(1, 100000));
            game.ok(last);
        } else {
            last = "restart";
            game.ok(last);
            game.ok("frames 2");
        }

        transcript << last;
        const QStringList shown = game.ok("screen").split(' ', Qt::SkipEmptyParts);
        int screens = 0;
        for (const QString& s : shown) screens += kScreens.contains(s);
        EXPECT_EQ(screens, 1) << "after step " << step << " (" << last.toStdString() << "): " << shown.join(' ').toStdString();

        const auto m = modelLine.match(game.ok("model"));
        EXPECT_TRUE(m.hasMatch()) << "after step " << step;
        const int players = m.captured(1).toInt(), wolves = m.captured(2).toInt(), citizens = m.captured(3).toInt();
        EXPECT_LT(wolves, citizens) << "after step " << step << " (" << last.toStdString() << ")";
        EXPECT_GE(wolves, 1);
        EXPECT_EQ(wolves + citizens, players);
        const QStringList seats = m.captured(4).split(',', Qt::SkipEmptyParts);
        EXPECT_EQ(seats.size(), players) << "after step " << step << " (" << last.toStdString() << ")";
        for (int i = 0; i < seats.size(); ++i) EXPECT_EQ(seats[i].toInt(), i + 1) << "after step " << step;
        const QString model = game.ok("model");
        transcript.back() += " -> " + shown.join(' ') + " " + model.mid(model.indexOf("roles="));
        if (::testing::Test::HasFailure()) break;
    }
    return transcript;
}

} // namespace

TEST_P(MonkeyTest, RandomPlayKeepsTheGameWhole) { walk(GetParam(), stepsPerSeed()); }

// Run again, a seed plays the very same game: what failed once can be replayed and looked at.
// (This seed's walk restarts the game and then has the roles drawn, twice.)
TEST(Monkey, ASeedReplaysTheSameGame)
{
    const QStringList first = walk(3, 300);
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_EQ(walk(3, 300), first);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::Values(1, 2, 3, 4));
