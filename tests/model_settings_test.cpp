/*
 * Checks the party setup and the dealing of roles in GameSettings. The early tests step the
 * counts, the category and the talk time, then read back the fields and the player records. The
 * later ones seed engine::Random, call DevideRole and compare the roles in the records with the
 * counts. Their seeds are fixed, so the measured shares repeat from run to run. A test that reuses
 * one component must set again whatever Initialize keeps, while the step table destroys the
 * component to start afresh.
 */
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "model_fixture.h"

using PlayerType = GameSettings::PlayerType;

namespace {

// Counts from the player records, not from MinorityPlayerNum, so the tests can hold the two
// against each other.
int wolvesOf(const GameSettings& s)
{
    int wolves = 0;
    for (const auto& p : s.players) wolves += p->PlayerType() == PlayerType::Minority;
    return wolves;
}

} // namespace

TEST_F(ModelTest, CreatedSettingsHoldTheDefaults)
{
    GameSettings& s = gameSettings();
    EXPECT_EQ(s.PlayerNum(), 3);
    EXPECT_EQ(s.MinorityPlayerNum(), 1);
    EXPECT_EQ(s.MajorityPlayerNum(), 2);
    EXPECT_EQ(s.Category(), 0);
    EXPECT_EQ(s.TalkTimeMinute(), 3);
    EXPECT_EQ(s.MajorityPlayerMax(), 0);
    EXPECT_FALSE(s.Omakase());
    EXPECT_FALSE(s.EnableLoveAduleCategory());
    ASSERT_EQ(s.players.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.players[i]->No(), i + 1);
        EXPECT_EQ(s.players[i]->Name(), QStringLiteral("プレイヤー%1").arg(i + 1));
        // Before the first DevideRole all three records say Minority although the wolf count is 1,
        // so the roles mean nothing until then.
        EXPECT_EQ(s.players[i]->PlayerType(), PlayerType::Minority);
    }
}

TEST_F(ModelTest, InitializeResetsCountsAndNamesButKeepsTogglesAndMajorityMax)
{
    GameSettings& s = gameSettings();
    s.PlusPlayerNum();
    s.PlusPlayerNum();
    s.NextCategory();
    s.PlusTalkTime();
    s.SetOmakase(true);
    s.SetEnableLoveAduleCategory(true);
    s.players[0]->SetName("たろう");

    s.Initialize();
    EXPECT_EQ(s.PlayerNum(), 3);
    EXPECT_EQ(s.MajorityPlayerNum(), 2);
    EXPECT_EQ(s.Category(), 0);
    EXPECT_EQ(s.TalkTimeMinute(), 3);
    ASSERT_EQ(s.players.size(), 3u);
    EXPECT_EQ(s.players[0]->Name(), "プレイヤー1");
    EXPECT_TRUE(s.Omakase());
    EXPECT_TRUE(s.EnableLoveAduleCategory());
    // Two added players made 1 wolf and 4 citizens and raised the maximum to 4. Initialize takes
    // the citizens back to 2 but leaves that maximum.
    EXPECT_EQ(s.MajorityPlayerMax(), 4);
}

// Steps from the defaults: '+' PlusPlayerNum, '-' MinusPlayerNum, 'w' PlusMinorityPlayerNum,
// 'c' PlusMajorityPlayerNum.
TEST_F(ModelTest, CountStepsKeepTheirLimits)
{
    struct Case {
        std::string steps;
        int players, wolves, citizens, majorityMax;
    };
    const std::string to30(27, '+');
    // Expected values after the steps. "++++wwcc" goes 3 to 7 players as 1 + 6, two wolves more
    // make 3 + 4, two citizens more make 1 + 6 again. The maximum rises with added players and
    // does not fall with removed ones: "++-" ends at 4 players with the maximum still 4.
    const Case cases[] = {
        {"", 3, 1, 2, 0},
        {"+", 4, 1, 3, 3},
        {"-", 3, 1, 2, 0},         // never below 3 players
        {to30, 30, 1, 29, 29},
        {to30 + "+", 30, 1, 29, 29}, // never above 30
        {"w", 3, 1, 2, 0},         // 3 or 4 players: always one wolf
        {"+w", 4, 1, 3, 3},
        {"++w", 5, 2, 3, 4},
        {"++ww", 5, 2, 3, 4},      // wolves stay fewer than citizens
        {"++c", 5, 1, 4, 4},       // never fewer than one wolf
        {"++wc", 5, 1, 4, 4},
        {"++wcc", 5, 1, 4, 4},
        {"++-", 4, 1, 3, 4},       // 5 = 1 + 4: a citizen goes
        {"++w-", 4, 1, 3, 4},      // 5 = 2 + 3: a wolf goes
        {"++w--", 3, 1, 2, 4},
        {"+++ww+c", 7, 1, 6, 6},
        {"++++ww", 7, 3, 4, 6},
        {"++++www", 7, 3, 4, 6},
        {"++++wwcc", 7, 1, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("steps \"" + c.steps + "\"");
        // MajorityPlayerMax survives Initialize: every case starts from a new component.
        engine::destroyObject(gameSettings().object());
        GameSettings& fresh = gameSettings();
        for (char step : c.steps) {
            switch (step) {
            case '+': fresh.PlusPlayerNum(); break;
            case '-': fresh.MinusPlayerNum(); break;
            case 'w': fresh.PlusMinorityPlayerNum(); break;
            case 'c': fresh.PlusMajorityPlayerNum(); break;
            }
        }
        EXPECT_EQ(fresh.PlayerNum(), c.players);
        EXPECT_EQ(fresh.MinorityPlayerNum(), c.wolves);
        EXPECT_EQ(fresh.MajorityPlayerNum(), c.citizens);
        EXPECT_EQ(fresh.MajorityPlayerMax(), c.majorityMax);
        // Stops the test on a wrong size, because the loop below indexes the list up to the
        // expected count.
        ASSERT_EQ(int(fresh.players.size()), c.players);
        for (int i = 0; i < c.players; ++i) EXPECT_EQ(fresh.players[i]->No(), i + 1);
    }

    // Citizens never rise above MajorityPlayerMax, even with wolves to spare.
    engine::destroyObject(gameSettings().object());
    // The setters give the same 2 + 3 split as "++w", but without any '+' step. After "++w" the
    // step to more citizens is taken ("++wc" ends at 1 + 4); here it must be refused, so the
    // maximum makes the difference.
    GameSettings& s = gameSettings();
    s.SetPlayerNum(5);
    s.SetMinorityPlayerNum(2);
    s.SetMajorityPlayerNum(3);
    s.PlusMajorityPlayerNum();
    EXPECT_EQ(s.MinorityPlayerNum(), 2);
}

TEST_F(ModelTest, PlayersAreSharedRecordsAndARemovedNameIsLost)
{
    GameSettings& s = gameSettings();
    s.PlusPlayerNum();
    s.GetPlayer(4)->SetName("はなこ");
    EXPECT_EQ(s.players[3]->Name(), "はなこ"); // the same record, not a copy
    GameSettings::PlayerList* list = nullptr;
    EXPECT_TRUE(s.GetPlayers(list));
    // The out parameter must point at the field itself, so a caller sees later changes to the
    // list.
    EXPECT_EQ(list, &s.players);

    // Removing a player drops the last record with its name; adding one again makes a record with
    // the default name.
    s.MinusPlayerNum();
    EXPECT_EQ(s.GetPlayer(4), nullptr);
    s.PlusPlayerNum();
    EXPECT_EQ(s.GetPlayer(4)->Name(), "プレイヤー4");
    // Seats count from 1, so 0 is outside the range, as is 31 with 4 players present. Both give
    // null.
    EXPECT_EQ(s.GetPlayer(0), nullptr);
    EXPECT_EQ(s.GetPlayer(31), nullptr);
}

TEST_F(ModelTest, CategoryCyclesAndTalkTimeClamps)
{
    GameSettings& s = gameSettings();
    s.PrevCategory();
    EXPECT_EQ(s.Category(), 7);
    s.NextCategory();
    EXPECT_EQ(s.Category(), 0);
    // Seven steps from 0 reach 7 without wrapping, so the cycle has eight values.
    for (int i = 0; i < 7; ++i) s.NextCategory();
    EXPECT_EQ(s.Category(), 7);

    // 3 + 20 would be 23 and stops at 15; 15 - 20 would be -5 and stops at 1.
    for (int i = 0; i < 20; ++i) s.PlusTalkTime();
    EXPECT_EQ(s.TalkTimeMinute(), 15);
    for (int i = 0; i < 20; ++i) s.MinusTalkTime();
    EXPECT_EQ(s.TalkTimeMinute(), 1);
    // One step back takes effect at once, so the refused steps were not counted up somewhere.
    s.PlusTalkTime();
    EXPECT_EQ(s.TalkTimeMinute(), 2);
}

TEST_F(ModelTest, PlayerTypeTexts)
{
    EXPECT_EQ(GameSettings::ToStringPlayerType(PlayerType::Minority), "ウルフ");
    EXPECT_EQ(GameSettings::ToStringPlayerType(PlayerType::Majority), "市民");
}

// The automatic split draws 1 to (n - 1) / 2 wolves, every one of them reachable.
TEST_F(ModelTest, AutomaticSplitCoversItsRangeAndStaysInTheFields)
{
    GameSettings& s = gameSettings();
    s.SetOmakase(true);
    for (int n = 3; n <= 30; ++n) {
        SCOPED_TRACE(n);
        if (n > 3) s.PlusPlayerNum();
        // The most wolves that still leave more citizens: 3 of 7 players (3 + 4), and also 3 of 8
        // (3 + 5).
        const int most = (n - 1) / 2;
        std::set<int> seen;
        for (int seed = 0; seed < 300; ++seed) {
            engine::Random::initState(seed);
            s.DevideRole();
            seen.insert(s.MinorityPlayerNum());
            ASSERT_EQ(s.MinorityPlayerNum() + s.MajorityPlayerNum(), n);
            ASSERT_EQ(wolvesOf(s), s.MinorityPlayerNum());
        }
        // With the lowest at 1 and the highest at most, a set of exactly that many different
        // counts has no gaps.
        EXPECT_EQ(*seen.begin(), 1);
        EXPECT_EQ(*seen.rbegin(), most);
        EXPECT_EQ(int(seen.size()), most);
    }
}

TEST_F(ModelTest, RoleDivisionGivesExactlyTheWolfCountForEverySplit)
{
    GameSettings& s = gameSettings();
    for (int n = 3; n <= 30; ++n) {
        if (n > 3) s.PlusPlayerNum();
        // Runs through the splits with fewer wolves than citizens: for 5 players 1 + 4 and 2 + 3.
        for (int wolves = 1; 2 * wolves < n; ++wolves) {
            s.SetMinorityPlayerNum(wolves);
            s.SetMajorityPlayerNum(n - wolves);
            for (int seed = 0; seed < 40; ++seed) {
                // n stays below 31, so no two pairs of seed and player count share a start value.
                engine::Random::initState(seed * 31 + n);
                // Starting with wolves in all seats shows that DevideRole also writes the
                // citizens; a record it skipped would raise the count.
                for (auto& p : s.players) p->SetPlayerType(PlayerType::Minority);
                s.DevideRole();
                ASSERT_EQ(wolvesOf(s), wolves) << n << " players, seed " << seed;
            }
            EXPECT_EQ(s.MinorityPlayerNum(), wolves); // without Omakase the split stays
        }
    }
}

// No seat is more likely to be a wolf than another: over many seeds each seat's share of
// wolf turns stays within four standard errors of wolves / players (whoever looks first
// must not be the usual suspect).
TEST_F(ModelTest, RoleDivisionMakesEverySeatEquallyLikelyToBeAWolf)
{
    struct Case {
        int players;
        int wolves; // 0: the automatic split draws the count
    };
    const Case cases[] = {{3, 1}, {5, 1}, {5, 2}, {30, 1}, {30, 5}, {30, 14}, {7, 0}, {30, 0}};
    constexpr int kSeeds = 4000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.players << " players, " << c.wolves << " wolves");
        GameSettings& s = gameSettings();
        s.Initialize();
        while (s.PlayerNum() < c.players) s.PlusPlayerNum();
        // Set for each case, because Initialize keeps the toggle from the case before.
        s.SetOmakase(c.wolves == 0);
        if (c.wolves > 0) {
            s.SetMinorityPlayerNum(c.wolves);
            s.SetMajorityPlayerNum(c.players - c.wolves);
        }
        std::vector<int> wolfTurns(c.players, 0);
        long long wolvesDrawn = 0;
        for (int seed = 0; seed < kSeeds; ++seed) {
            engine::Random::initState(seed);
            s.DevideRole();
            wolvesDrawn += s.MinorityPlayerNum();
            for (int seat = 0; seat < c.players; ++seat) wolfTurns[seat] += s.players[seat]->PlayerType() == PlayerType::Minority;
        }
        // The share comes from the wolves really drawn, since the automatic split changes their
        // number from seed to seed. For 3 players and 1 wolf it is 1/3 and the band about 0.03, so
        // a seat may lie between roughly 0.304 and 0.363.
        const double share = double(wolvesDrawn) / (double(kSeeds) * c.players);
        const double band = 4 * std::sqrt(share * (1 - share) / kSeeds);
        for (int seat = 0; seat < c.players; ++seat)
            EXPECT_NEAR(double(wolfTurns[seat]) / kSeeds, share, band) << "seat " << seat + 1;
    }
    // The last two cases turned the automatic split on, and Initialize would not clear it.
    gameSettings().SetOmakase(false);
}

// Not only each seat alone: every set of seats is equally likely to be the wolves (5
// players, 2 wolves: ten pairs, a tenth each).
TEST_F(ModelTest, RoleDivisionMakesEveryPairOfWolvesEquallyLikely)
{
    GameSettings& s = gameSettings();
    s.PlusPlayerNum();
    s.PlusPlayerNum();
    s.PlusMinorityPlayerNum(); // 5 players, 2 wolves
    ASSERT_EQ(s.MinorityPlayerNum(), 2);
    constexpr int kSeeds = 5000;
    std::map<std::pair<int, int>, int> pairs;
    for (int seed = 0; seed < kSeeds; ++seed) {
        engine::Random::initState(seed);
        s.DevideRole();
        std::vector<int> seats;
        // The records stand in seat order, so the lower number comes first and a pair has a single
        // key.
        for (const auto& p : s.players)
            if (p->PlayerType() == PlayerType::Minority) seats.push_back(p->No());
        ASSERT_EQ(seats.size(), 2u);
        ++pairs[{seats[0], seats[1]}];
    }
    // The loop below visits just the pairs that occurred, so one that was never drawn shows up
    // only here.
    EXPECT_EQ(pairs.size(), 10u);
    // About 0.017, so each pair may come up some 415 to 585 times in 5000.
    const double band = 4 * std::sqrt(0.1 * 0.9 / kSeeds);
    for (const auto& [seats, count] : pairs)
        EXPECT_NEAR(double(count) / kSeeds, 0.1, band) << seats.first << "+" << seats.second;
}

// One draw per seat, plus one before them for the automatic split.
TEST_F(ModelTest, RoleDivisionDrawsOncePerSeat)
{
    GameSettings& s = gameSettings();
    for (int i = 0; i < 4; ++i) s.PlusPlayerNum(); // 7 players
    for (bool omakase : {false, true}) {
        s.SetOmakase(omakase);
        engine::Random::initState(99);
        s.DevideRole();
        // The next value shows where the generator stands after the division. Replaying the
        // expected draws from the same seed must arrive at the same value; one draw more or fewer
        // shifts it.
        const int next = engine::Random::range(0, 1 << 30);
        engine::Random::initState(99);
        // For 7 players the split draws 1 to 3 wolves, and this draw has to come before those for
        // the seats.
        if (omakase) engine::Random::range(1, 4);
        for (int seatsLeft = 7; seatsLeft > 0; --seatsLeft) engine::Random::range(0, seatsLeft);
        EXPECT_EQ(engine::Random::range(0, 1 << 30), next) << "omakase " << omakase;
    }
}
