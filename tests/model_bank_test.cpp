/*
 * Feeds small CSV texts to GameDataManager as its question bank and checks the questions,
 * categories, readings and errors that come out. Most tests go through dataWithBank, which
 * replaces the asset's text first and then calls Initialize(), since the text has to be in place
 * when the bank is read. It hands back the shared instance, so a later bank in the same test
 * replaces the earlier one, and CurrentQuestion and SubjectSwap are set on that same object.
 * Malformed banks are expected to throw QuestionBankError, both from Initialize() and through a
 * scene's start-up.
 */
#include <string>

#include "app/StartUp.h"
#include "model_fixture.h"

TEST_F(ModelTest, BankLinesBecomeQuestionsInFileOrder)
{
    // The first line is skipped whatever it says, and questions are keyed from 1 in line order. An
    // unknown or empty category text is no error: the question is kept under All.
    GameDataManager& data = dataWithBank("whatever,the,header,says\n"
                                         "一般,海,プール,1\n"
                                         "オタク,勇者,魔王,0\n"
                                         "アダルト,キス,ハグ,2,extra,fields\n"
                                         ",空欄,分類なし,1\n"
                                         "その他, 前後に空白 ,末尾 ,0\n");
    const QuestionMap& bank = data.GetQuestionList();
    ASSERT_EQ(bank.size(), 5u);
    struct Expect {
        int key;
        ::Category category;
        const char *name1, *name2;
        bool child;
    };
    const Expect expected[] = {
        {1, ::Category::General, "海", "プール", true},
        {2, ::Category::Otaku, "勇者", "魔王", false},
        {3, ::Category::Adult, "キス", "ハグ", false}, // flag 2 is not 1; fields after the fourth are ignored
        {4, ::Category::All, "空欄", "分類なし", true},
        {5, ::Category::All, " 前後に空白 ", "末尾 ", false}, // no trimming
    };
    for (const Expect& x : expected) {
        SCOPED_TRACE(x.key);
        const auto& q = bank.at(x.key);
        EXPECT_EQ(q->Category(), int(x.category));
        EXPECT_EQ(q->Name1(), QString::fromUtf8(x.name1));
        EXPECT_EQ(q->Name2(), QString::fromUtf8(x.name2));
        EXPECT_EQ(q->enableChild(), x.child);
    }
    // Five questions and the header make six rows, so a row's index here equals its question's
    // key.
    ASSERT_EQ(data.CsvDatas().size(), 6u); // the header is kept there
    EXPECT_EQ(data.CsvDatas()[0], QStringList({"whatever", "the", "header", "says"}));
    // Row 3 is the アダルト line: the raw row keeps all six fields, though the question is built from
    // the first four.
    EXPECT_EQ(data.CsvDatas()[3].size(), 6);
}

TEST_F(ModelTest, BankLineBreaksOfEveryKind)
{
    const struct {
        const char* name;
        QByteArray text;
        size_t questions;
    } cases[] = {
        {"LF", "h\n一般,a,b,1\n食べ物,c,d,0\n学校,e,f,1\n", 3},
        {"LF, no final break", "h\n一般,a,b,1\n食べ物,c,d,0\n学校,e,f,1", 3},
        {"CR", "h\r一般,a,b,1\r食べ物,c,d,0\r学校,e,f,1\r", 3},
        {"CRLF", "h\r\n一般,a,b,1\r\n食べ物,c,d,0\r\n学校,e,f,1\r\n", 3},
        {"mixed", "h\r\n一般,a,b,1\r食べ物,c,d,0\n学校,e,f,1", 3},
        {"blank lines: empty, a blank, a CR of its own, at the end",
         "h\n一般,a,b,1\n\n食べ物,c,d,0\n \n\r\r\n学校,e,f,1\n\t\n\n", 3},
        {"header only", "category,name1,name2,child\n", 0},
        {"header only, no break", "category,name1,name2,child", 0},
        {"empty", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case initialises the manager again, so the expected counts also show that the
        // questions of the case before are gone: the header-only text gives 0 right after a case
        // with 3.
        GameDataManager& data = dataWithBank(c.text);
        const QuestionMap& bank = data.GetQuestionList();
        ASSERT_EQ(bank.size(), c.questions);
        if (c.questions == 3) {
            EXPECT_EQ(bank.at(1)->Name1(), "a");
            EXPECT_EQ(bank.at(2)->Name2(), "d"); // no CR left in a field
            // The third question is checked by category and flag, the first and last fields of its
            // line, where a break split wrongly would leave its traces.
            EXPECT_EQ(bank.at(3)->Category(), int(::Category::School));
            EXPECT_TRUE(bank.at(3)->enableChild());
        }
    }
}

TEST_F(ModelTest, MalformedBankStopsWithAssetLineAndProblem)
{
    const struct {
        QByteArray text;
        std::string line, problem;
    } cases[] = {
        {"h\n一般,a,b,1\n一般,c,d\n", "line 3", "3 field(s)"},
        {"h\n\n \n一般,c,d\n", "line 4", "3 field(s)"}, // blank lines skipped, yet counted
        {"h\r\n一般,a,b,yes\r\n", "line 2", "child flag \"yes\" is not an integer"},
        {"h\n一般,a,b,\n", "line 2", "child flag \"\" is not an integer"},
        {"h\n一般,a,\xff\xfe,1\n", "", "not valid UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Done by hand and not through dataWithBank, which would not return the manager when
        // Initialize() throws; it is still needed after the catch.
        e().overrideText(GameDataManager::QuestionAsset, c.text);
        GameDataManager* data = GameDataManager::Instance();
        try {
            data->Initialize();
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const QuestionBankError& error) {
            const std::string message = error.what();
            // Searching backwards from position 0 can only match at the start, so this asks that
            // the message begin with the asset's name.
            EXPECT_EQ(message.rfind("MasterData/question", 0), 0u) << message;
            EXPECT_NE(message.find(c.line), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
        // The first case has a good line ahead of the bad one, and that question must not stay
        // behind either.
        EXPECT_TRUE(data->GetQuestionList().empty()); // nothing half loaded
    }
}

TEST_F(ModelTest, CategoryTextsAndDisplayNames)
{
    GameDataManager& data = *GameDataManager::Instance();
    const struct {
        ::Category category;
        // A null bankText marks a category that no text in the bank names: All, and Child, which
        // is asked for through the child flag. The two texts can differ, as for Otaku, so one
        // cannot stand in for the other.
        const char *bankText, *displayName;
    } table[] = {
        {::Category::All, nullptr, "すべて"},       {::Category::General, "一般", "一般"},
        {::Category::Food, "食べ物", "食べ物"},       {::Category::Child, nullptr, "お子様向け"},
        {::Category::School, "学校", "学校"},         {::Category::Otaku, "オタク", "アニメ・ゲーム"},
        {::Category::Love, "恋愛", "恋愛"},           {::Category::Adult, "アダルト", "少しアダルト"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(data.CategoryToString(row.category), QString::fromUtf8(row.displayName));
        if (row.bankText) {
            EXPECT_EQ(GameDataManager::GetCategoryNo(QString::fromUtf8(row.bankText)), row.category);
        }
    }
    // Display names are not bank texts, and a trailing blank is enough to miss a match; whatever
    // is not matched exactly falls back to All.
    for (const char* other : {"", "すべて", "お子様向け", "アニメ・ゲーム", "少しアダルト", "一般 ", "Otaku"})
        EXPECT_EQ(GameDataManager::GetCategoryNo(QString::fromUtf8(other)), ::Category::All) << other;
    // Numbers outside the categories, on either side, give an empty text.
    EXPECT_EQ(data.CategoryToString(-1), "");
    EXPECT_EQ(data.CategoryToString(8), "");
}

TEST_F(ModelTest, QuestionsByCategoryKeepTheirKeys)
{
    GameDataManager& data = dataWithBank("h\n一般,a,b,1\n食べ物,c,d,1\n一般,e,f,0\n一般,g,h,1\n");
    // The stale entry shows that the call clears the map it is given: with 99 left in, the size
    // below would be 4.
    QuestionMap filtered{{99, nullptr}};
    EXPECT_TRUE(data.GetQuestionByCategory(filtered, int(::Category::General), false));
    EXPECT_EQ(filtered.size(), 3u);
    EXPECT_EQ(filtered.at(3), data.GetQuestionList().at(3)); // shared, under its own key
    // With the last argument true only questions with the child flag stay. General has keys 1, 3
    // and 4; key 3 has flag 0, which leaves 1 and 4.
    EXPECT_TRUE(data.GetQuestionByCategory(filtered, int(::Category::General), true));
    EXPECT_EQ(filtered.size(), 2u);
    EXPECT_TRUE(filtered.count(1) && filtered.count(4));
}

TEST_F(ModelTest, MalformedBankStopsTheGameSceneStartUp)
{
    engine::Engine::registerScene("ModelStartUp", [](QWidget* root) {
        engine::addComponent<GameScene>(engine::createObject("GameScene", root));
    });
    // Set before the scene is loaded, because the bank is read during the load. The third line has
    // two fields only, and the error must come out of loadSceneNow with its own type.
    e().overrideText(GameDataManager::QuestionAsset, "h\n一般,a,b,1\n一般,c\n");
    EXPECT_THROW(e().loadSceneNow("ModelStartUp"), QuestionBankError);
}

TEST_F(ModelTest, ReadingsAreReadBesideTheQuestionAndFollowTheSides)
{
    // The readings are the fifth and sixth fields. Either may be empty or absent, which gives an
    // empty reading and not an error.
    GameDataManager& data = dataWithBank("category,name1,name2,child,reading1,reading2\n"
                                         "食べ物,回鍋肉,青椒肉絲,0,ほいこーろー,ちんじゃおろーす\n"
                                         "一般,海,プール,1,うみ,\n"
                                         "一般,クマ,サル,1\n" // an older line without the fields
                                         "学校,入学式,卒業式,1,,\n");
    const QuestionMap& bank = data.GetQuestionList();
    ASSERT_EQ(bank.size(), 4u);
    const struct {
        int key;
        const char *reading1, *reading2;
    } expected[] = {
        {1, "ほいこーろー", "ちんじゃおろーす"},
        {2, "うみ", ""},
        {3, "", ""},
        {4, "", ""},
    };
    for (const auto& x : expected) {
        SCOPED_TRACE(x.key);
        EXPECT_EQ(data.ReadingsOf(*bank.at(x.key)).reading1, QString::fromUtf8(x.reading1));
        EXPECT_EQ(data.ReadingsOf(*bank.at(x.key)).reading2, QString::fromUtf8(x.reading2));
    }
    // The question itself is still the first four fields.
    EXPECT_EQ(bank.at(1)->Name2(), QString::fromUtf8("青椒肉絲"));

    using PT = GameSettings::PlayerType;
    // Set directly and not drawn, so that the question is known and the swap can be chosen below.
    data.CurrentQuestion = bank.at(1);
    for (int swap : {0, 1}) {
        SCOPED_TRACE(swap);
        data.SubjectSwap = swap;
        for (PT side : {PT::Majority, PT::Minority}) {
            const QString word = data.GetSubject(side);
            const QString reading = data.GetSubjectReading(side);
            // The expected reading is worked out from the word the same side got, so this checks
            // that word and reading swap together, not which side gets which word.
            EXPECT_EQ(reading, word == QString::fromUtf8("回鍋肉") ? QString::fromUtf8("ほいこーろー")
                                                                  : QString::fromUtf8("ちんじゃおろーす"));
        }
    }
    // Without a current question the reading is empty; the call must not reach through the null
    // pointer.
    data.CurrentQuestion = nullptr;
    EXPECT_TRUE(data.GetSubjectReading(PT::Majority).isEmpty());
}
