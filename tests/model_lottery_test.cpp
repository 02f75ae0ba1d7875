#include "model_fixture.h"

namespace {

// Keys: 1 一般 child, 2 食べ物, 3 学校 child, 4 オタク, 5 恋愛, 6 アダルト, 7 一般,
// 8 食べ物 child, 9 恋愛 child, 10 an unknown category text (All).
const QByteArray fixtureBank = "category,name1,name2,child\n"
                               "一般,海,プール,1\n"
                               "食べ物,うどん,そば,0\n"
                               "学校,入学式,卒業式,1\n"
                               "オタク,勇者,魔王,0\n"
                               "恋愛,片思い,両思い,0\n"
                               "アダルト,キス,ハグ,0\n"
                               "一般,山,丘,0\n"
                               "食べ物,りんご,なし,1\n"
                               "恋愛,手紙,メール,1\n"
                               "その他,月,太陽,0\n";

class LotteryTest : public ModelTest {
protected:
    GameDataManager& data() { return dataWithBank(fixtureBank); }
};

} // namespace

// Which questions can come up, per category and opt-in. The fixture is a bank given instead
// of the built-in one, so it plays whole whatever the announced count.
TEST_F(LotteryTest, DrawTablePerCategoryAndOptIn)
{
    const struct {
        ::Category category;
        bool optIn;
        std::set<int> keys;
    } cases[] = {
        {::Category::All, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {::Category::All, false, {1, 2, 3, 4, 7, 8, 10}},
        {::Category::General, false, {1, 7}},
        {::Category::Food, true, {2, 8}},
        {::Category::Child, false, {1, 3, 8, 9}}, // any category with the flag
        {::Category::School, false, {3}},         // one candidate: always that one
        {::Category::Otaku, false, {4}},
        {::Category::Love, false, {5, 9}},        // chosen directly: no opt-in needed
        {::Category::Love, true, {5, 9}},
        {::Category::Adult, false, {5, 6, 9}},
    };
    GameDataManager& d = data();
    EXPECT_TRUE(d.PlaysWholeBank());
    for (const int questionNum : {0, 5, GameDataManager::DefaultQuestionNum, GameDataManager::MaxQuestionNum}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "category " << int(c.category) << ", opt-in " << c.optIn << ", "
                                            << questionNum << " announced");
            gameSettings().SetCategory(int(c.category));
            gameSettings().SetEnableLoveAduleCategory(c.optIn);
            d.QuestionNum = questionNum;
            EXPECT_EQ(drawnKeys(d, 400), c.keys);
        }
    }
}

// A bank of the players' own longer than the built-in one comes up to its last line, before
// any unlock and after all of them, for the whole bank and within a category.
TEST_F(LotteryTest, ABankLongerThanTheBuiltInOnePlaysToItsLastLine)
{
    constexpr int lines = 1200;
    const char* categories[] = {"一般", "食べ物", "学校", "オタク", "恋愛", "アダルト"};
    QByteArray bank = "category,name1,name2,child\n";
    for (int i = 0; i < lines; ++i)
        bank += QByteArray(categories[i % 6]) + ",w" + QByteArray::number(i) + "a,w" + QByteArray::number(i) + "b,0\n";
    GameDataManager& d = dataWithBank(bank);
    std::set<int> everyKey, generalKeys;
    for (int key = 1; key <= lines; ++key) {
        everyKey.insert(key);
        if (key % 6 == 1) generalKeys.insert(key);
    }
    for (const int questionNum : {GameDataManager::DefaultQuestionNum, GameDataManager::MaxQuestionNum}) {
        SCOPED_TRACE(testing::Message() << questionNum << " announced");
        d.QuestionNum = questionNum;
        gameSettings().SetCategory(int(::Category::All));
        gameSettings().SetEnableLoveAduleCategory(true);
        EXPECT_EQ(drawnKeys(d, 30000), everyKey);
        gameSettings().SetCategory(int(::Category::General));
        EXPECT_EQ(drawnKeys(d, 6000), generalKeys);
    }
}

// A bank of the players' own may leave a category with no question at all: the draw then
// takes one from the whole bank (within the love/adult opt-in where it can), never none.
TEST_F(LotteryTest, CategoryMissingFromTheBankDrawsFromTheWholeBank)
{
    // Keys: 1 一般, 2 一般, 3 恋愛.
    GameDataManager& d = dataWithBank("category,name1,name2,child\n一般,海,プール,0\n一般,山,丘,0\n恋愛,手紙,メール,0\n");
    d.QuestionNum = GameDataManager::MaxQuestionNum;
    const struct {
        ::Category category;
        bool optIn;
        std::set<int> keys;
    } cases[] = {
        {::Category::Food, false, {1, 2}},
        {::Category::Food, true, {1, 2, 3}},
        {::Category::Child, false, {1, 2}}, // no child flag anywhere
        {::Category::Love, false, {3}},     // present: drawn as before
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "category " << int(c.category) << ", opt-in " << c.optIn);
        gameSettings().SetCategory(int(c.category));
        gameSettings().SetEnableLoveAduleCategory(c.optIn);
        EXPECT_EQ(drawnKeys(d, 200), c.keys);
    }
    // Only love questions and no opt-in: still a question, not a blank card.
    GameDataManager& loveOnly = dataWithBank("category,name1,name2,child\n恋愛,手紙,メール,0\n");
    gameSettings().SetCategory(int(::Category::General));
    gameSettings().SetEnableLoveAduleCategory(false);
    EXPECT_EQ(drawnKeys(loveOnly, 20), std::set<int>{1});
}

TEST_F(LotteryTest, WholeBankDrawIsEven)
{
    GameDataManager& d = data();
    d.QuestionNum = GameDataManager::MaxQuestionNum;
    gameSettings().SetEnableLoveAduleCategory(true);
    std::map<int, int> counts;
    for (int seed = 0; seed < 5000; ++seed) {
        engine::Random::initState(seed);
        d.DecideQuestion();
        ++counts[keyOf(d, d.CurrentQuestion)];
    }
    ASSERT_EQ(counts.size(), 10u);
    for (const auto& [key, n] : counts) EXPECT_NEAR(n, 500, 100) << key;
}

TEST_F(LotteryTest, SubjectsFollowTheSwap)
{
    GameDataManager& d = data();
    EXPECT_EQ(d.GetSubject(GameSettings::PlayerType::Majority), ""); // no question drawn yet
    d.CurrentQuestion = d.GetQuestionList().at(2);
    const struct {
        int swap;
        const char *citizen, *wolf;
    } table[] = {{0, "うどん", "そば"}, {1, "そば", "うどん"}};
    for (const auto& row : table) {
        d.SubjectSwap = row.swap;
        EXPECT_EQ(d.GetSubject(GameSettings::PlayerType::Majority), QString::fromUtf8(row.citizen));
        EXPECT_EQ(d.GetSubject(GameSettings::PlayerType::Minority), QString::fromUtf8(row.wolf));
    }

    d.QuestionNum = GameDataManager::DefaultQuestionNum;
    std::set<int> swaps;
    for (int seed = 0; seed < 50; ++seed) {
        engine::Random::initState(seed);
        d.DecideQuestion();
        swaps.insert(d.SubjectSwap);
        EXPECT_NE(d.GetSubject(GameSettings::PlayerType::Majority), d.GetSubject(GameSettings::PlayerType::Minority));
    }
    EXPECT_EQ(swaps, (std::set<int>{0, 1}));
}

// Automatic split, one draw per seat, the question, then the swap: a game start replays
// from the seed in exactly that order.
TEST_F(LotteryTest, GameStartDrawsInOrder)
{
    GameDataManager& d = data();
    d.QuestionNum = GameDataManager::DefaultQuestionNum;
    GameSettings& s = gameSettings();
    for (int i = 0; i < 4; ++i) s.PlusPlayerNum(); // 7 players
    s.SetOmakase(true);
    for (::Category category : {::Category::All, ::Category::Food}) {
        s.SetCategory(int(category));
        for (bool optIn : {false, true}) {
            s.SetEnableLoveAduleCategory(optIn);
            engine::Random::initState(2024);
            s.DevideRole();
            d.DecideQuestion();

            engine::Random::initState(2024);
            EXPECT_EQ(engine::Random::range(1, 4), s.MinorityPlayerNum());
            for (int i = 0; i < 7; ++i) engine::Random::range(0, 2);
            int key = 0;
            if (category == ::Category::All && optIn) key = engine::Random::range(1, 11);
            else if (category == ::Category::All) key = std::vector<int>{1, 2, 3, 4, 7, 8, 10}[engine::Random::range(0, 7)];
            else key = std::vector<int>{2, 8}[engine::Random::range(0, 2)];
            EXPECT_EQ(keyOf(d, d.CurrentQuestion), key);
            EXPECT_EQ(engine::Random::range(0, 2), d.SubjectSwap);
        }
    }
}

TEST_F(LotteryTest, MaxQuestionFrom1030)
{
    GameDataManager& d = data();
    d.QuestionNum = 1029;
    EXPECT_FALSE(d.IsMaxQuestion());
    d.QuestionNum = 1030;
    EXPECT_TRUE(d.IsMaxQuestion());
}
