#include <string>

#include "model_fixture.h"

using PlayerType = GameSettings::PlayerType;

namespace {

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
        ASSERT_EQ(int(fresh.players.size()), c.players);
        for (int i = 0; i < c.players; ++i) EXPECT_EQ(fresh.players[i]->No(), i + 1);
    }

    // Citizens never rise above MajorityPlayerMax, even with wolves to spare.
    engine::destroyObject(gameSettings().object());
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
    EXPECT_EQ(list, &s.players);

    s.MinusPlayerNum();
    EXPECT_EQ(s.GetPlayer(4), nullptr);
    s.PlusPlayerNum();
    EXPECT_EQ(s.GetPlayer(4)->Name(), "プレイヤー4");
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
    for (int i = 0; i < 7; ++i) s.NextCategory();
    EXPECT_EQ(s.Category(), 7);

    for (int i = 0; i < 20; ++i) s.PlusTalkTime();
    EXPECT_EQ(s.TalkTimeMinute(), 15);
    for (int i = 0; i < 20; ++i) s.MinusTalkTime();
    EXPECT_EQ(s.TalkTimeMinute(), 1);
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
        const int most = (n - 1) / 2;
        std::set<int> seen;
        for (int seed = 0; seed < 300; ++seed) {
            engine::Random::initState(seed);
            s.DevideRole();
            seen.insert(s.MinorityPlayerNum());
            ASSERT_EQ(s.MinorityPlayerNum() + s.MajorityPlayerNum(), n);
            ASSERT_EQ(wolvesOf(s), s.MinorityPlayerNum());
        }
        EXPECT_EQ(*seen.begin(), 1);
        EXPECT_EQ(*seen.rbegin(), most);
        EXPECT_EQ(int(seen.size()), most);
    }
}

TEST_F(ModelTest, RoleDivisionGivesExactlyTheWolfCountForEverySplit)
{
    GameSettings& s = gameSettings();
    int firstSeatWolf = 0, divisions = 0;
    for (int n = 3; n <= 30; ++n) {
        if (n > 3) s.PlusPlayerNum();
        for (int wolves = 1; 2 * wolves < n; ++wolves) {
            s.SetMinorityPlayerNum(wolves);
            s.SetMajorityPlayerNum(n - wolves);
            for (int seed = 0; seed < 40; ++seed) {
                engine::Random::initState(seed * 31 + n);
                for (auto& p : s.players) p->SetPlayerType(PlayerType::Minority);
                s.DevideRole();
                ASSERT_EQ(wolvesOf(s), wolves) << n << " players, seed " << seed;
                firstSeatWolf += s.players[0]->PlayerType() == PlayerType::Minority;
                ++divisions;
            }
            EXPECT_EQ(s.MinorityPlayerNum(), wolves); // without Omakase the split stays
        }
    }
    // Seat 1 is a wolf half the time whatever the split.
    EXPECT_NEAR(double(firstSeatWolf) / divisions, 0.5, 0.05);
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
        const int next = engine::Random::range(0, 1 << 30);
        engine::Random::initState(99);
        if (omakase) engine::Random::range(1, 4);
        for (int i = 0; i < 7; ++i) engine::Random::range(0, 2);
        EXPECT_EQ(engine::Random::range(0, 1 << 30), next) << "omakase " << omakase;
    }
}
