// The player names screen and the result screen: rows from their templates, names kept and
// reset, the result of a game, retry and the interstitial at the end.
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include "TestRun.h"
#include "ads/AdMobInterstitial.h"
#include "engine/View.h"
#include "model/GameDataManager.h"
#include "model/GameSettings.h"
#include "model/SaveDataManager.h"
#include "services/doubles/SilentAudio.h"
#include "platform/headless/HeadlessHost.h"
#include "screens/PlayerSettingPresenter.h"
#include "screens/ResultPresenter.h"
#include "screens/ui/FitLabel.h"
#include "screens/ui/NameField.h"
#include "screens/ui/Text.h"

namespace {

class NamesAndResultTest : public GameSceneTest {
protected:
    void toNames()
    {
        if (screens() == QStringList{"Title"}) tap("Title", "StartButton");
        tap("GameSettings", "NameSettingButton");
    }
    QLineEdit* field(int row) { return qobject_cast<InputNameFieldView*>(rows("PlayerSetting").at(row - 1))->NameInputField(); }
    QStringList placeholders()
    {
        QStringList s;
        for (engine::View* v : rows("PlayerSetting")) s << qobject_cast<InputNameFieldView*>(v)->PlaceholderText()->text();
        return s;
    }
    QStringList names()
    {
        QStringList s;
        for (const auto& p : GameSettings::Instance()->players) s << p->Name();
        return s;
    }
    // "player text / theme text" of each result row.
    QStringList results()
    {
        QStringList s;
        for (engine::View* v : rows("Result")) {
            auto* row = qobject_cast<ResultPlayerContent*>(v);
            s << row->PlayerText()->text() + " / " + row->ThemeText()->text();
        }
        return s;
    }
    // What results() should read for the players of this game; `wolves` counts the wolves.
    QStringList expectedResults(int& wolves)
    {
        auto* data = GameDataManager::Instance();
        QStringList expected;
        wolves = 0;
        for (const auto& p : GameSettings::Instance()->players) {
            const bool wolf = p->PlayerType() == GameSettings::PlayerType::Minority;
            wolves += wolf;
            expected << p->Name() + (wolf ? " (ウルフ)" : " (市民)") + " / " + data->GetSubject(p->PlayerType());
        }
        return expected;
    }
    void toResult()
    {
        startRound();
        revealAll();
        tap("Talk", "StopButton");
        tap("Talk", "TalkFinishButton");
        tap("SelectWolf", "OKButton");
        ASSERT_EQ(screens(), QStringList{"Result"});
    }
};

} // namespace

TEST_F(NamesAndResultTest, OneEmptyRowPerPlayerWithTheCurrentNameAsPlaceholder)
{
    toNames();
    EXPECT_EQ(screens(), QStringList{"PlayerSetting"});
    EXPECT_EQ(placeholders(), QStringList({"プレイヤー1", "プレイヤー2", "プレイヤー3"}));
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(field(i)->text(), "");
    EXPECT_EQ(qobject_cast<ui::NameField*>(field(1))->maxCharacters(), 12);
}

TEST_F(NamesAndResultTest, OkCopiesTheEnteredNamesOnlyAndTheyAreUsedEverywhere)
{
    toNames();
    field(1)->setText("ゆうき");
    field(3)->setText("  "); // spaces are a name too
    tap("PlayerSetting", "OKButton");
    EXPECT_EQ(screens(), QStringList{"GameSettings"});
    EXPECT_EQ(names(), QStringList({"ゆうき", "プレイヤー2", "  "}));

    toNames(); // the next visit: the same number of rows, names as placeholders
    EXPECT_EQ(placeholders(), QStringList({"ゆうき", "プレイヤー2", "  "}));
    tap("PlayerSetting", "OKButton"); // all empty: nothing changes
    EXPECT_EQ(names(), QStringList({"ゆうき", "プレイヤー2", "  "}));

    startRound();
    EXPECT_EQ(text("ShowTheme", "PlayerText"), "ゆうきが\nこの画面を見てください");
}

// Names are shown exactly as typed wherever they appear (the ready prompt, the result,
// the placeholders of the next visit): never read as markup, which would blow "<h1>" up,
// turn "&lt;" into "<" or swallow the line break after が.
TEST_F(NamesAndResultTest, NamesThatLookLikeMarkupAreShownAsTyped)
{
    const QStringList typed = {"<h1>AB</h1>", "a&lt;b&gt;", "<br>", "<b>…</b>"};
    tap("Title", "StartButton");
    tap("GameSettings", "PlayerNumPlusButton"); // 4 players
    toNames();
    for (int i = 0; i < typed.size(); ++i) field(i + 1)->setText(typed[i]);
    tap("PlayerSetting", "OKButton");
    ASSERT_EQ(names(), typed);

    // Every label showing a name shows it as plain text.
    int labelsWithNames = 0;
    auto expectPlain = [&](const char* where) {
        for (QLabel* label : screen.findChildren<QLabel*>()) {
            if (!label->isVisibleTo(&screen)) continue;
            for (const QString& name : typed)
                if (label->text().contains(name)) {
                    ++labelsWithNames;
                    EXPECT_EQ(label->textFormat(), Qt::PlainText) << where << ": " << label->text().toStdString();
                }
        }
    };
    startRound();
    for (const QString& name : typed) {
        EXPECT_EQ(text("ShowTheme", "PlayerText"), name + "が\nこの画面を見てください");
        expectPlain("ready");
        tap("ShowTheme", "ShowButton");
        expectPlain("word");
        tap("ShowTheme", "LearnButton");
    }
    press("ShowTheme", "GameStartButton");
    tap("Talk", "StopButton");
    tap("Talk", "TalkFinishButton");
    tap("SelectWolf", "OKButton");
    expectPlain("result");
    tap("Result", "OKButton");
    toNames();
    EXPECT_EQ(placeholders(), typed);
    expectPlain("placeholders");
    EXPECT_GE(labelsWithNames, 4 * 2 + 4 + 4);
}

TEST_F(NamesAndResultTest, ResetEmptiesTheFieldButKeepsTheStoredName)
{
    toNames();
    field(2)->setText("さくら");
    tap("PlayerSetting", "OKButton");
    toNames();
    field(2)->setText("ちがう");
    auto* row = qobject_cast<InputNameFieldView*>(rows("PlayerSetting").at(1));
    row->ResetButton()->click();
    EXPECT_EQ(field(2)->text(), "");
    EXPECT_EQ(names().at(1), "さくら");
    tap("PlayerSetting", "OKButton");
    EXPECT_EQ(names().at(1), "さくら");
}

TEST_F(NamesAndResultTest, RowsFollowThePlayerCountAndARemovedPlayerLosesTheName)
{
    toNames();
    field(3)->setText("みき");
    tap("PlayerSetting", "OKButton");
    tap("GameSettings", "PlayerNumPlusButton");
    tap("GameSettings", "PlayerNumPlusButton");
    toNames();
    EXPECT_EQ(placeholders(), QStringList({"プレイヤー1", "プレイヤー2", "みき", "プレイヤー4", "プレイヤー5"}));
    field(5)->setText("ごう");
    tap("PlayerSetting", "OKButton");
    tap("GameSettings", "PlayerNumMinusButton");
    tap("GameSettings", "PlayerNumPlusButton");
    toNames();
    EXPECT_EQ(placeholders(), QStringList({"プレイヤー1", "プレイヤー2", "みき", "プレイヤー4", "プレイヤー5"}));
    tap("PlayerSetting", "OKButton");
    tap("GameSettings", "BackTitleButton"); // the title resets the names
    toNames();
    EXPECT_EQ(placeholders(), QStringList({"プレイヤー1", "プレイヤー2", "プレイヤー3"}));
}

// With every seat taken and names typed over the placeholders, each row still says whose it
// is: its seat number, shown in front of the field and in the field's accessible name.
TEST_F(NamesAndResultTest, EachRowShowsItsSeatNumber)
{
    tap("Title", "StartButton");
    for (int i = 3; i < 30; ++i) press("GameSettings", "PlayerNumPlusButton");
    frames(1);
    toNames();
    const QList<engine::View*> all = rows("PlayerSetting");
    ASSERT_EQ(all.size(), 30);
    for (int seat = 1; seat <= 30; ++seat) {
        auto* row = qobject_cast<InputNameFieldView*>(all[seat - 1]);
        row->NameInputField()->setText(QStringLiteral("たろう"));
        EXPECT_EQ(row->SeatText()->text(), QString::number(seat));
        EXPECT_TRUE(row->SeatText()->isVisibleTo(panel("PlayerSetting")));
        EXPECT_TRUE(row->NameInputField()->accessibleName().contains(QString::number(seat))) << seat;
    }
    // A second visit with fewer players numbers the rows again from 1.
    tap("PlayerSetting", "OKButton");
    for (int i = 0; i < 27; ++i) press("GameSettings", "PlayerNumMinusButton");
    frames(1);
    toNames();
    QStringList seats;
    for (engine::View* v : rows("PlayerSetting")) seats << qobject_cast<InputNameFieldView*>(v)->SeatText()->text();
    EXPECT_EQ(seats, QStringList({"1", "2", "3"}));
}

// While the players are set, the names screen's rows are filled in the still frames out of
// sight; opened, it lists the players as they are then.
TEST_F(NamesAndResultTest, TheNamesFilledAheadFollowThePlayersAsTheyAreSet)
{
    e().buildAheadWhenIdle(true);
    toNames();
    field(2)->setText("みき");
    tap("PlayerSetting", "OKButton");
    tap("GameSettings", "PlayerNumPlusButton");
    tap("GameSettings", "PlayerNumPlusButton");
    frames(30);
    EXPECT_EQ(screens(), QStringList{"GameSettings"});
    EXPECT_EQ(placeholders(), QStringList({"プレイヤー1", "みき", "プレイヤー3", "プレイヤー4", "プレイヤー5"})) << "filled ahead";
    EXPECT_FALSE(panel("PlayerSetting")->isVisible());
    tap("GameSettings", "PlayerNumMinusButton"); // and opened before the work ahead catches up
    toNames();
    EXPECT_EQ(placeholders(), QStringList({"プレイヤー1", "みき", "プレイヤー3", "プレイヤー4"}));
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(field(row)->text(), "") << "row " << row;
}

TEST_F(NamesAndResultTest, TheResultListsEveryPlayerWithRoleAndWord)
{
    tap("Title", "StartButton");
    tap("GameSettings", "PlayerNumPlusButton");
    tap("GameSettings", "PlayerNumPlusButton");
    tap("GameSettings", "MinorityPlayerNumButton"); // 5 players, 2 wolves
    toNames();
    field(2)->setText("ゆうき");
    tap("PlayerSetting", "OKButton");
    toResult();

    int wolves = 0;
    EXPECT_EQ(results(), expectedResults(wolves));
    EXPECT_EQ(wolves, 2);
    EXPECT_TRUE(results().at(1).startsWith("ゆうき ("));
    EXPECT_TRUE(results().at(0).startsWith("プレイヤー1 ("));
}

// On a small phone and a large one, a name that a line can hold stays whole on one line:
// the row breaks before the role, the wolves' line after a comma, and a name a little too
// wide for the whole line is drawn a little smaller rather than broken.
TEST_F(NamesAndResultTest, ResultLinesBreakBetweenNamesNeverInsideOne)
{
    const QStringList typed = {"さいとうまりこおねえさん", "たかはしみなみこちゃん", "👨‍👩‍👧🇯🇵けん", "🎉ゆうき😀👍🏽", "Bob"};
    for (const QSize size : {QSize(540, 960), QSize(360, 640)}) {
        SCOPED_TRACE(size.width());
        screen.resize(size);
        screen.show();
        launch();
        tap("Title", "StartButton");
        tap("GameSettings", "PlayerNumPlusButton");
        tap("GameSettings", "PlayerNumPlusButton");
        tap("GameSettings", "MinorityPlayerNumButton"); // 5 players, 2 wolves
        toNames();
        for (int i = 0; i < typed.size(); ++i) field(i + 1)->setText(typed[i]);
        tap("PlayerSetting", "OKButton");
        toResult();
        frames(240);
        QCoreApplication::processEvents();

        const QList<engine::View*> shown = rows("Result");
        ASSERT_EQ(shown.size(), typed.size());
        for (int i = 0; i < typed.size(); ++i) {
            auto* label = qobject_cast<ui::Text*>(qobject_cast<ResultPlayerContent*>(shown[i])->PlayerText());
            ASSERT_TRUE(label);
            const QString role = label->text().mid(typed[i].size() + 1);
            const QStringList lines = label->lines(label->width());
            SCOPED_TRACE(label->text().toStdString());
            if (lines.size() == 1) EXPECT_EQ(lines[0], label->text());
            else EXPECT_EQ(lines, (QStringList{typed[i], role}));
        }
        QStringList wolves;
        for (const auto& p : GameSettings::Instance()->players)
            if (p->PlayerType() == GameSettings::PlayerType::Minority) wolves << p->Name();
        auto* names = panel("Result")->findChild<ui::Text*>(QStringLiteral("WolfNames"));
        ASSERT_TRUE(names);
        QStringList onLines;
        for (const QString& line : names->lines(names->width())) onLines += line.split(QStringLiteral("、"), Qt::SkipEmptyParts);
        EXPECT_EQ(onLines, wolves);
    }
    // The longest name is wider than a small phone's row: it is drawn smaller, still whole.
    auto* first = qobject_cast<ui::Text*>(qobject_cast<ResultPlayerContent*>(rows("Result")[0])->PlayerText());
    int pixelSize = 0;
    EXPECT_EQ(first->lines(first->width(), &pixelSize).value(0), typed[0]);
    EXPECT_LT(pixelSize, first->font().pixelSize());
}

TEST_F(NamesAndResultTest, EachResultRowShowsTheReadingOfItsWord)
{
    // A question with one word in kanji and one without, so the rows differ.
    GameDataManager* data = GameDataManager::Instance();
    std::shared_ptr<Question> mixed;
    for (const auto& [key, q] : data->GetQuestionList()) {
        const auto& r = data->ReadingsOf(*q);
        if (r.reading1.isEmpty() != r.reading2.isEmpty()) {
            mixed = q;
            break;
        }
    }
    ASSERT_TRUE(mixed);
    tap("Title", "StartButton");
    tap("GameSettings", "SettingCompleteButton");
    data->CurrentQuestion = mixed;
    revealAll();
    tap("Talk", "StopButton");
    tap("Talk", "TalkFinishButton");
    tap("SelectWolf", "OKButton");
    ASSERT_EQ(screens(), QStringList{"Result"});
    int withReading = 0;
    for (engine::View* v : rows("Result")) {
        auto* row = qobject_cast<ResultPlayerContent*>(v);
        ASSERT_TRUE(row->ThemeReadingText());
        const QString word = row->ThemeText()->text();
        const auto& r = data->ReadingsOf(*mixed);
        const QString expected = word == mixed->Name1() ? r.reading1 : r.reading2;
        EXPECT_EQ(row->ThemeReadingText()->text(), expected) << word.toStdString();
        EXPECT_EQ(row->ThemeReadingText()->isVisibleTo(row->ThemeText()->parentWidget()), !expected.isEmpty());
        EXPECT_LT(row->ThemeReadingText()->font().pixelSize(), row->ThemeText()->font().pixelSize());
        withReading += !expected.isEmpty();
    }
    EXPECT_GT(withReading, 0);

    // The headline's two words carry theirs too, small above the word inside its own box.
    const auto& r = data->ReadingsOf(*mixed);
    panel("Result")->grab(); // lays the screen out and fits its words as painting does
    for (const char* name : {"Wolf", "Citizen"}) {
        SCOPED_TRACE(name);
        auto* word = panel("Result")->findChild<ui::FitLabel*>(QString::fromLatin1(name) + "Word");
        auto* reading = panel("Result")->findChild<QLabel*>(QString::fromLatin1(name) + "Reading");
        ASSERT_TRUE(word && reading);
        const QString expected = word->text() == mixed->Name1() ? r.reading1 : r.reading2;
        EXPECT_EQ(reading->text(), expected);
        EXPECT_EQ(reading->isVisibleTo(word), !expected.isEmpty());
        if (expected.isEmpty()) continue;
        const QFontMetricsF metrics([&] { QFont f = word->font(); f.setPixelSize(word->fittedPixelSize()); return f; }());
        const QRectF textRect = metrics.boundingRect(QRectF(word->contentsRect()), Qt::AlignCenter | Qt::TextWordWrap, word->text());
        EXPECT_LE(reading->geometry().bottom(), textRect.top() + 1);
        EXPECT_GE(reading->geometry().top(), 0);
        EXPECT_LT(reading->font().pixelSize(), word->fittedPixelSize());
    }
    // Level whichever word has the reading.
    EXPECT_EQ(panel("Result")->findChild<QWidget*>("WolfWord")->geometry().top(),
              panel("Result")->findChild<QWidget*>("CitizenWord")->geometry().top());
}

TEST_F(NamesAndResultTest, ExtraTalkKeepsTheGameAndRetryDrawsAgainFromPlayerOne)
{
    startRound();
    const auto question = GameDataManager::Instance()->CurrentQuestion;
    revealAll();
    tap("Talk", "StopButton");
    tap("Talk", "TalkFinishButton");
    tap("SelectWolf", "ExtraButton");
    tap("Talk", "StopButton");
    tap("Talk", "TalkFinishButton");
    tap("SelectWolf", "OKButton");
    EXPECT_EQ(GameDataManager::Instance()->CurrentQuestion, question);
    const QStringList first = results();
    ASSERT_EQ(first.size(), 3);

    // Retries draw roles and questions anew; over a few of them something changes.
    bool changed = false;
    for (int i = 0; i < 6 && !changed; ++i) {
        tap("Result", "RetryButton");
        ASSERT_EQ(screens(), QStringList{"ShowTheme"});
        EXPECT_EQ(text("ShowTheme", "PlayerText"), "プレイヤー1が\nこの画面を見てください");
        EXPECT_TRUE(enabled("ShowTheme", "ChangeQuestiongButton"));
        revealAll();
        tap("Talk", "StopButton");
        tap("Talk", "TalkFinishButton");
        tap("SelectWolf", "OKButton");
        ASSERT_EQ(results().size(), 3); // the old rows are gone
        changed = results() != first;
    }
    EXPECT_TRUE(changed);
}

TEST_F(NamesAndResultTest, OkReturnsToTheSettingsAsTheyWere)
{
    tap("Title", "StartButton");
    tap("GameSettings", "TalkTimePlusButton");
    toResult();
    tap("Result", "OKButton");
    EXPECT_EQ(screens(), QStringList{"GameSettings"});
    EXPECT_EQ(text("GameSettings", "TalkTimeText"), "4");
}

TEST_F(NamesAndResultTest, LeavingTheResultAsksForAnInterstitialUnlessAdFree)
{
    auto* interstitial = engine::getComponentInChildren<AdMobInterstitial>(e().sceneRoot());
    ASSERT_TRUE(interstitial) << "the game scene has no interstitial component";
    auto* result = presenter<ResultPresenter>("Result");
    struct Case {
        bool adFree;
        const char* button;
        ResultPresenter::State state;
        int closeSubscribers;
        const char* next;
    } cases[] = {
        {false, "OKButton", ResultPresenter::State::ShowAd, 1, "GameSettings"},
        {false, "RetryButton", ResultPresenter::State::ShowAd, 0, "ShowTheme"},
        {true, "OKButton", ResultPresenter::State::None, 0, "GameSettings"},
        {true, "RetryButton", ResultPresenter::State::None, 0, "ShowTheme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.adFree ? " ad-free" : ""));
        if (c.adFree) SaveDataManager::Instance().SaveDeleteAdTime();
        interstitial->OnAdClose.Clear();
        if (screens() == QStringList{"GameSettings"} || screens() == QStringList{"Title"}) {
            toResult();
        } else {
            revealAll();
            tap("Talk", "StopButton");
            tap("Talk", "TalkFinishButton");
            tap("SelectWolf", "OKButton");
        }
        EXPECT_EQ(result->CurrentState(), ResultPresenter::State::None);
        // Whether or not an ad is loaded, the screen moves on at once.
        tap("Result", c.button);
        EXPECT_EQ(result->CurrentState(), c.state);
        EXPECT_EQ(interstitial->OnAdClose.Count(), c.closeSubscribers);
        EXPECT_EQ(screens(), QStringList{c.next});
    }
}

// The rows of one visit are filled anew on the next: a second game with fewer players shows
// its own players, roles and words and marks its own wolves, and its names screen shows
// empty fields.
TEST_F(NamesAndResultTest, ASecondGameWithFewerPlayersRefillsTheRowsOfTheFirst)
{
    tap("Title", "StartButton");
    tap("GameSettings", "PlayerNumPlusButton");
    tap("GameSettings", "PlayerNumPlusButton");
    tap("GameSettings", "MinorityPlayerNumButton"); // 5 players, 2 wolves
    toNames();
    field(1)->setText("あい");
    field(5)->setText("ごう");
    tap("PlayerSetting", "OKButton");
    toResult();
    const QList<engine::View*> firstRows = rows("Result");
    tap("Result", "OKButton");
    tap("GameSettings", "PlayerNumMinusButton");
    tap("GameSettings", "PlayerNumMinusButton"); // 3 players, 1 wolf
    toNames();
    EXPECT_EQ(placeholders(), QStringList({"あい", "プレイヤー2", "プレイヤー3"}));
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(field(row)->text(), "") << "row " << row;
    field(2)->setText("みき");
    tap("PlayerSetting", "OKButton");
    toResult();

    ASSERT_EQ(rows("Result").size(), 3);
    EXPECT_EQ(rows("Result").at(0), firstRows.at(0)) << "the first game's rows are filled anew";
    int wolves = 0;
    EXPECT_EQ(results(), expectedResults(wolves));
    EXPECT_EQ(wolves, 1);
    for (const auto& p : GameSettings::Instance()->players)
        EXPECT_EQ(rows("Result").at(p->No() - 1)->widget()->property("wolf").toBool(), p->PlayerType() == GameSettings::PlayerType::Minority)
            << "row " << p->No();
    EXPECT_TRUE(results().at(1).startsWith("みき ("));
}

// While the players choose whom they suspect, the result's rows and headline are filled in
// the still frames, out of sight and without a sound; what it shows at OK is what is true
// then, even when a name, the roles or the words changed after it was filled.
TEST_F(NamesAndResultTest, AResultFilledAheadShowsWhatIsTrueWhenItComesUp)
{
    auto* settings = GameSettings::Instance();
    auto* data = GameDataManager::Instance();
    auto& audio = *dynamic_cast<platform::SilentAudio*>(run->services().audio);
    e().buildAheadWhenIdle(true);
    tap("Title", "StartButton");
    for (int i = 3; i < 8; ++i) tap("GameSettings", "PlayerNumPlusButton"); // more rows than one frame makes
    startRound();
    revealAll();
    tap("Talk", "StopButton");
    tap("Talk", "TalkFinishButton");
    audio.takeStarted();
    frames(30);
    int wolves = 0;
    EXPECT_EQ(results(), expectedResults(wolves)) << "filled ahead";
    auto label = [&](const char* name) { return panel("Result")->findChild<QLabel*>(name)->text(); };
    EXPECT_EQ(label("WolfWord"), data->GetSubject(GameSettings::PlayerType::Minority));
    EXPECT_EQ(screens(), QStringList{"SelectWolf"});
    EXPECT_FALSE(panel("Result")->isVisible());
    EXPECT_TRUE(audio.takeStarted().isEmpty());

    // Changed after it was filled: a name, who the wolves are, the words.
    settings->players[0]->SetName(QStringLiteral("あらた"));
    for (const auto& p : settings->players)
        p->SetPlayerType(p->PlayerType() == GameSettings::PlayerType::Minority ? GameSettings::PlayerType::Majority
                                                                              : GameSettings::PlayerType::Minority);
    const auto before = data->CurrentQuestion;
    for (const auto& [key, q] : data->GetQuestionList())
        if (q != before) {
            data->CurrentQuestion = q;
            break;
        }
    ASSERT_NE(data->CurrentQuestion, before);
    tap("SelectWolf", "OKButton");
    EXPECT_EQ(results(), expectedResults(wolves));
    EXPECT_TRUE(results().at(0).startsWith(QStringLiteral("あらた (")));
    QStringList wolfNames;
    for (const auto& p : settings->players) {
        const bool wolf = p->PlayerType() == GameSettings::PlayerType::Minority;
        if (wolf) wolfNames << p->Name();
        EXPECT_EQ(rows("Result").at(p->No() - 1)->widget()->property("wolf").toBool(), wolf) << "row " << p->No();
    }
    EXPECT_EQ(label("WolfWord"), data->GetSubject(GameSettings::PlayerType::Minority));
    EXPECT_EQ(label("CitizenWord"), data->GetSubject(GameSettings::PlayerType::Majority));
    EXPECT_EQ(label("WolfNames"), wolfNames.join(QStringLiteral("、")));
}

// Games that end while no interstitial comes to close leave one subscription to its closing,
// not one more for each game.
TEST_F(NamesAndResultTest, GamesEndingWithoutAnAdClosingSubscribeToItsClosingOnce)
{
    auto* interstitial = engine::getComponentInChildren<AdMobInterstitial>(e().sceneRoot());
    ASSERT_TRUE(interstitial);
    for (int game = 0; game < 3; ++game) {
        toResult();
        tap("Result", "OKButton");
    }
    EXPECT_EQ(interstitial->OnAdClose.Count(), 1);
}
