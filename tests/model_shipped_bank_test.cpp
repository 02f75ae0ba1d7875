// Rules the shipped word-pair bank must keep.
#include <QStringDecoder>
#include <algorithm>
#include <functional>
#include <map>

#include "model_fixture.h"

namespace {

// The draw reaches keys up to the unlock ceiling, so a row beyond it could never be played.
constexpr int BankQuestions = GameDataManager::MaxQuestionNum;
// A word met in many pairs makes rounds feel alike and gives the wolf a head start.
constexpr int MaxPairsPerWord = 2;

// Reads the bank as raw text, past the game's own loader, so a malformed row is seen as it stands
// in the resource.
class ShippedBankTest : public ModelTest {
protected:
    void SetUp() override
    {
        // The base comes first, as the resource is loaded through the engine it sets up. A failed
        // ASSERT in here keeps the test body from running.
        ModelTest::SetUp();
        const auto bytes = e().loadText("MasterData/question");
        ASSERT_TRUE(bytes.has_value());
        auto decode = QStringDecoder(QStringDecoder::Utf8);
        // Assigning to the string is what runs the decoder, so hasError can be asked only
        // afterwards.
        text = decode(*bytes);
        ASSERT_FALSE(decode.hasError()) << "not UTF-8";
        lines = text.split(u'\n');
        // The newline that ends the text leaves one empty piece. Only that one goes; a further
        // blank line stays and fails the field count.
        if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    }
    QString text;
    QStringList lines;
};

} // namespace

TEST_F(ShippedBankTest, EveryLineIsAWellFormedDistinctPair)
{
    // Lines are split at the newline alone, so a carriage return would stay attached to the last
    // field.
    ASSERT_FALSE(text.contains(u'\r'));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], "category,name1,name2,child,reading1,reading2");
    EXPECT_EQ(lines.size() - 1, BankQuestions);
    const QStringList categories = {"一般", "食べ物", "学校", "オタク", "恋愛", "アダルト"};
    std::set<std::pair<QString, QString>> pairs;
    std::map<QString, int> pairsWithWord;
    for (int i = 1; i < lines.size(); ++i) {
        // A plain split that keeps empty parts: a row without readings still has 6 fields, and a
        // comma inside a word would make 7.
        const QStringList f = lines[i].split(u',');
        const std::string where = "line " + std::to_string(i + 1) + ": " + lines[i].toStdString();
        ASSERT_EQ(f.size(), 6) << where;
        EXPECT_TRUE(categories.contains(f[0])) << where;
        EXPECT_TRUE(f[3] == "0" || f[3] == "1") << where;
        for (const QString& word : {f[1], f[2]}) EXPECT_TRUE(!word.isEmpty() && word.trimmed() == word) << where;
        EXPECT_NE(f[1], f[2]) << where;
        // Puts the two words in a fixed order, so "A,B" and "B,A" count as the same pair. The
        // result refers into f, which outlives it.
        const auto pair = std::minmax(f[1], f[2]);
        EXPECT_TRUE(pairs.insert({pair.first, pair.second}).second) << "pair twice, " << where;
        for (const QString& word : {f[1], f[2]})
            EXPECT_LE(++pairsWithWord[word], MaxPairsPerWord) << word.toStdString() << " in too many pairs, " << where;
        for (int w : {1, 2}) {
            const QString& word = f[w];
            // Each reading stands three fields after its word: 1 goes with 4, 2 with 5.
            const QString& reading = f[w + 3];
            // The repeat mark 々 lies outside the main kanji block, hence its own test.
            const bool kanji = std::any_of(word.begin(), word.end(), [](QChar c) {
                // A surrogate pair here can only be a rarer kanji: the bank holds no emoji.
                return c.isHighSurrogate() || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) || c == u'々';
            });
            if (kanji) {
                EXPECT_FALSE(reading.isEmpty()) << "no reading for " << word.toStdString() << ", " << where;
                // Hiragana and the long vowel mark only, so katakana, spaces or kanji left in a
                // reading fail.
                for (QChar c : reading)
                    EXPECT_TRUE((c >= u'ぁ' && c <= u'ゖ') || c == u'ー') << "not hiragana: " << where;
            } else {
                EXPECT_TRUE(reading.isEmpty()) << "a reading without kanji, " << where;
            }
        }
        if (f[0] == "恋愛" || f[0] == "アダルト") {
            EXPECT_EQ(f[3], "0") << "child flag on an adult pair, " << where;
        }
    }
}

// What the game sees: every category choice has questions among the keys announced
// before any unlock, and a good share suits children.
TEST_F(ShippedBankTest, EveryCategoryChoiceHasCandidatesBeforeAnyUnlock)
{
    GameDataManager* data = GameDataManager::Instance();
    data->Initialize();
    const QuestionMap& bank = data->GetQuestionList();
    // Rows in the text and entries in the map must agree, or the loader dropped or overwrote some.
    EXPECT_EQ(int(bank.size()), BankQuestions);

    // The category is captured by value, because the inner lambda outlives this call.
    auto is = [](::Category c) { return [c](const Question& q) { return q.Category() == int(c); }; };
    const struct {
        const char* choice;
        std::function<bool(const Question&)> candidate;
    } choices[] = {
        {"すべて, opt-in", [](const Question&) { return true; }},
        {"すべて", [](const Question& q) { return q.Category() != int(::Category::Love) && q.Category() != int(::Category::Adult); }},
        {"一般", is(::Category::General)},
        {"食べ物", is(::Category::Food)},
        {"お子様向け", [](const Question& q) { return q.enableChild(); }},
        {"学校", is(::Category::School)},
        {"アニメ・ゲーム", is(::Category::Otaku)},
        {"恋愛", is(::Category::Love)},
        {"少しアダルト", [](const Question& q) { return q.Category() == int(::Category::Love) || q.Category() == int(::Category::Adult); }},
        {"少しアダルト only", is(::Category::Adult)},
    };
    for (const auto& c : choices) {
        int early = 0;
        // Adds 1 for a question that is both within the keys open from the start and fit for the
        // choice; later keys need an unlock.
        for (const auto& [key, q] : bank) early += key <= GameDataManager::DefaultQuestionNum && c.candidate(*q);
        EXPECT_GE(early, 5) << c.choice;
    }

    int child = 0;
    std::set<int> childCategories;
    for (const auto& [key, q] : bank) {
        child += q->enableChild();
        if (q->enableChild()) childCategories.insert(q->Category());
    }
    // Multiplying avoids a rounded quotient: with 1030 pairs, 257 give 1028 and fail, 258 give
    // 1032 and pass.
    EXPECT_GE(child * 4, int(bank.size())) << "fewer than a quarter of the pairs suit children";
    // Equality works both ways: each of these four categories must offer something for children,
    // and no other may.
    EXPECT_EQ(childCategories, (std::set<int>{int(::Category::General), int(::Category::Food), int(::Category::School), int(::Category::Otaku)}));
}

// The built-in bank's questions come up only as far as they are announced: keys up to
// QuestionNum, so one more unlocked is one more in play.
TEST_F(ShippedBankTest, DrawReachesTheAnnouncedKeysOnly)
{
    GameDataManager& data = *GameDataManager::Instance();
    data.Initialize();
    EXPECT_FALSE(data.PlaysWholeBank());
    const struct {
        ::Category category;
        bool optIn;
        int questionNum;
        int draws;
    } cases[] = {
        {::Category::All, true, GameDataManager::DefaultQuestionNum, 20000},
        {::Category::All, true, GameDataManager::DefaultQuestionNum + 1, 20000},
        {::Category::All, true, GameDataManager::MaxQuestionNum, 20000},
        {::Category::All, false, GameDataManager::DefaultQuestionNum, 2000},
        {::Category::Adult, false, GameDataManager::DefaultQuestionNum, 2000},
        {::Category::Child, false, GameDataManager::DefaultQuestionNum + 1, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "category " << int(c.category) << ", opt-in " << c.optIn << ", "
                                        << c.questionNum << " announced");
        gameSettings().SetCategory(int(c.category));
        gameSettings().SetEnableLoveAduleCategory(c.optIn);
        data.QuestionNum = c.questionNum;
        const std::set<int> keys = drawnKeys(data, c.draws);
        ASSERT_FALSE(keys.empty());
        EXPECT_LE(*keys.rbegin(), c.questionNum);
        // The whole bank's draw reaches the last announced key itself.
        if (c.category == ::Category::All && c.optIn) {
            EXPECT_EQ(*keys.rbegin(), c.questionNum);
        }
    }
}
