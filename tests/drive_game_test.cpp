// Whole games played through the test driver, as a group of players would play them.
#include <QSet>
#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>

#include "DriveClient.h"
#include "DriveSteps.h"

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// Every row names its player in seat order with a role, and every wolf holds the one word of
// the pair that the citizens do not. Returns the number of wolves.
int checkResult(const QStringList& rows, const QStringList& names, const QStringList& wordsSeen)
{
    EXPECT_EQ(rows.size(), names.size()) << rows.join(q(" | ")).toStdString();
    QSet<QString> wolfWords, citizenWords;
    int wolves = 0;
    for (int i = 0; i < rows.size() && i < names.size(); ++i) {
        const ResultRow row = ResultRow::parse(rows[i]);
        EXPECT_EQ(row.name, names[i]);
        EXPECT_TRUE(row.role == q("ウルフ") || row.role == q("市民")) << rows[i].toStdString();
        // The word on the result is the word that player saw on the reveal.
        if (i < wordsSeen.size()) {
            EXPECT_EQ(row.word, wordsSeen[i]) << rows[i].toStdString();
        }
        if (row.role == q("ウルフ")) {
            ++wolves;
            wolfWords.insert(row.word);
        } else {
            citizenWords.insert(row.word);
        }
    }
    EXPECT_EQ(wolfWords.size(), 1);
    EXPECT_EQ(citizenWords.size(), 1);
    EXPECT_NE(wolfWords, citizenWords);
    EXPECT_EQ(wolfWords + citizenWords, (QSet<QString>{q("うどん"), q("そば")}));
    return wolves;
}

} // namespace

TEST(DriveGame, ThreePlayersFromTheTitleToTheResult)
{
    OnePairBank bank;
    DriveClient game(bank.args());
    EXPECT_EQ(game.ok("screen"), q("Title"));
    game.ok("seed 3");
    game.ok("tap Title.StartButton");
    EXPECT_EQ(game.ok("screen"), q("GameSettings"));
    const struct {
        const char* control;
        const char* text;
    } defaults[] = {{"PlayerNumText", "3"},      {"MinorityPlayerNumText", "1"}, {"MajorityPlayerNumText", "2"},
                    {"CategoryText", "すべて"}, {"TalkTimeText", "3"}};
    for (const auto& d : defaults) EXPECT_EQ(game.ok(q("text GameSettings.") + q(d.control)), q(d.text)) << d.control;
    EXPECT_EQ(game.ok("visible GameSettings.LoveAdultCategoryToggle"), q("true"));

    game.ok("tap GameSettings.SettingCompleteButton");
    EXPECT_EQ(game.ok("screen"), q("ShowTheme"));
    const QStringList words = revealAll(game, defaultNames(3));
    // After the last player: the game start sub-panel, no name, no more question change.
    EXPECT_EQ(game.ok("text ShowTheme.PlayerText"), QString());
    EXPECT_EQ(game.ok("visible ShowTheme.GameStartButton"), q("true"));
    EXPECT_EQ(game.ok("visible ShowTheme.ChangeQuestiongButton"), q("true"));
    EXPECT_EQ(game.ok("enabled ShowTheme.ChangeQuestiongButton"), q("false"));
    EXPECT_EQ(game.send("tap ShowTheme.ChangeQuestiongButton"), q("error ShowTheme.ChangeQuestiongButton is disabled"));

    game.ok("tap ShowTheme.GameStartButton");
    EXPECT_EQ(game.ok("text Talk.TimeText"), q("3:00"));
    EXPECT_EQ(checkResult(talkToResult(game), defaultNames(3), words), 1);

    leaveResult(game, "OKButton");
    EXPECT_EQ(game.ok("screen"), q("GameSettings"));
    EXPECT_EQ(game.ok("text GameSettings.PlayerNumText"), q("3"));
}

TEST(DriveGame, TheSameSeedDealsTheSameGame)
{
    OnePairBank bank;
    auto play = [&] {
        DriveClient game(bank.args());
        game.ok("tap Title.StartButton");
        for (int i = 0; i < 3; ++i) game.ok("tap GameSettings.PlayerNumPlusButton");
        game.ok("seed 42");
        settingsToTalk(game, defaultNames(6));
        return talkToResult(game);
    };
    EXPECT_EQ(play(), play());
}

TEST(DriveGame, NamesAreEnteredResetAndKept)
{
    OnePairBank bank;
    DriveClient game(bank.args());
    game.ok("tap Title.StartButton");
    game.ok("tap GameSettings.NameSettingButton");
    EXPECT_EQ(game.ok("screen"), q("PlayerSetting"));
    EXPECT_EQ(game.ok("rows PlayerSetting"), q("プレイヤー1 1 | プレイヤー2 2 | プレイヤー3 3"));

    game.ok("type PlayerSetting.1.NameInputField ゆうき");
    game.ok("type PlayerSetting.2.NameInputField はると");
    game.ok("tap PlayerSetting.2.ResetButton");
    EXPECT_EQ(game.ok("text PlayerSetting.2.NameInputField"), QString());
    // Only spaces is a name too.
    game.ok("type PlayerSetting.3.NameInputField   ");
    EXPECT_EQ(game.ok("rows PlayerSetting"), q("プレイヤー1 1 ゆうき | プレイヤー2 2 | プレイヤー3 3   "));
    EXPECT_EQ(game.send("type PlayerSetting.4.NameInputField りく"), q("error no row 4 in PlayerSetting (3 rows)"));
    game.ok("tap PlayerSetting.OKButton");
    EXPECT_EQ(game.ok("screen"), q("GameSettings"));

    // The names come back as placeholders over empty fields; OK with nothing typed keeps them.
    for (int visit = 0; visit < 2; ++visit) {
        game.ok("tap GameSettings.NameSettingButton");
        EXPECT_EQ(game.ok("rows PlayerSetting"), q("ゆうき 1 | プレイヤー2 2 |    3")) << visit;
        game.ok("tap PlayerSetting.OKButton");
    }

    const QStringList names = {q("ゆうき"), q("プレイヤー2"), q("  ")};
    const QStringList words = settingsToTalk(game, names);
    checkResult(talkToResult(game), names, words);

    // A fourth player joins with the default name; one who leaves and comes back has lost theirs.
    leaveResult(game, "OKButton");
    game.ok("tap GameSettings.PlayerNumPlusButton");
    game.ok("tap GameSettings.NameSettingButton");
    EXPECT_EQ(game.ok("rows PlayerSetting"), q("ゆうき 1 | プレイヤー2 2 |    3 | プレイヤー4 4"));
    game.ok("type PlayerSetting.4.NameInputField りく");
    game.ok("tap PlayerSetting.OKButton");
    game.ok("tap GameSettings.PlayerNumMinusButton");
    game.ok("tap GameSettings.PlayerNumPlusButton");
    game.ok("tap GameSettings.NameSettingButton");
    EXPECT_EQ(game.ok("rows PlayerSetting"), q("ゆうき 1 | プレイヤー2 2 |    3 | プレイヤー4 4"));
    game.ok("tap PlayerSetting.OKButton");

    // The title forgets every name.
    game.ok("tap GameSettings.BackTitleButton");
    game.ok("tap Title.StartButton");
    game.ok("tap GameSettings.NameSettingButton");
    EXPECT_EQ(game.ok("rows PlayerSetting"), q("プレイヤー1 1 | プレイヤー2 2 | プレイヤー3 3"));
}

// A name is one line of text of its own: line breaks and control characters are not kept,
// nor the characters that set the direction of what follows them (a right-to-left override,
// an embedding, an isolate), so a name cannot break the game's texts or turn its own words
// around it backwards ("ウルフ" read as "フルウ").
TEST(DriveGame, ANameIsOneLineAndCannotTurnTheTextAroundIt)
{
    OnePairBank bank;
    DriveClient game(bank.args());
    game.ok("tap Title.StartButton");
    game.ok("tap GameSettings.PlayerNumPlusButton");
    game.ok("tap GameSettings.NameSettingButton");
    game.ok("type PlayerSetting.1.NameInputField \u202eあいう");
    game.ok("type PlayerSetting.2.NameInputField \u202bり\u2067く\u202c");
    game.ok("type PlayerSetting.3.NameInputField \u202d\u2069\u2028"); // nothing but controls: no name typed
    game.ok("type PlayerSetting.4.NameInputField み\u2028\u2029お\x07\x1b\u0085");
    game.ok("tap PlayerSetting.OKButton");
    const QStringList names = {q("あいう"), q("りく"), q("プレイヤー3"), q("みお")};
    const QStringList words = settingsToTalk(game, names);
    checkResult(talkToResult(game), names, words);
}

TEST(DriveGame, ANameFieldStopsAtItsLimitAsAKeyboardWould)
{
    DriveClient game;
    game.ok("tap Title.StartButton");
    game.ok("tap GameSettings.NameSettingButton");
    const QString longName = q("じゅげむじゅげむごこうのすりきれかいじゃりすいぎょの");
    game.ok(q("type PlayerSetting.1.NameInputField ") + longName);
    const QString kept = game.ok("text PlayerSetting.1.NameInputField");
    EXPECT_FALSE(kept.isEmpty());
    EXPECT_LT(kept.size(), longName.size());
    EXPECT_TRUE(longName.startsWith(kept)) << kept.toStdString();
    // A full field takes nothing more.
    game.ok("type PlayerSetting.1.NameInputField あ");
    EXPECT_EQ(game.ok("text PlayerSetting.1.NameInputField"), kept);
}

TEST(DriveGame, DialogNoKeepsTheRoundAndYesGoesBackToTheSettings)
{
    OnePairBank bank;
    DriveClient game(bank.args());
    game.ok("tap Title.StartButton");
    game.ok("tap GameSettings.PlayerNumPlusButton");
    game.ok("tap GameSettings.SettingCompleteButton");

    // Theme reveal: no leaves player 1 looking at the same word.
    game.ok("tap ShowTheme.ShowButton");
    const QString word = game.ok("text ShowTheme.ThemeText");
    game.ok("tap ShowTheme.ChangeQuestiongButton");
    EXPECT_EQ(game.ok("screen"), q("ShowTheme ShowTheme.Dialog"));
    EXPECT_EQ(game.send("tap ShowTheme.LearnButton"), q("error ShowTheme.LearnButton is covered by ShowTheme.Dialog"));
    game.ok("tap ShowTheme.Dialog.No");
    EXPECT_EQ(game.ok("screen"), q("ShowTheme"));
    EXPECT_EQ(game.ok("visible ShowTheme.ThemeText"), q("true"));
    EXPECT_EQ(game.ok("text ShowTheme.ThemeText"), word);
    EXPECT_EQ(game.ok("text ShowTheme.PlayerText"), readyText(q("プレイヤー1")));
    game.ok("tap ShowTheme.LearnButton");
    revealAll(game, defaultNames(4).mid(1));

    // Game start: the cancel button asks too; no stays, yes goes back with the settings kept.
    game.ok("tap ShowTheme.CancelGameStartButton");
    EXPECT_EQ(game.ok("screen"), q("ShowTheme ShowTheme.Dialog"));
    game.ok("tap ShowTheme.Dialog.No");
    EXPECT_EQ(game.ok("visible ShowTheme.GameStartButton"), q("true"));
    game.ok("tap ShowTheme.CancelGameStartButton");
    game.ok("tap ShowTheme.Dialog.Yes");
    EXPECT_EQ(game.ok("screen"), q("GameSettings"));
    EXPECT_EQ(game.ok("text GameSettings.PlayerNumText"), q("4"));

    // A new deal starts the reveal over at player 1, the question change working again.
    game.ok("tap GameSettings.SettingCompleteButton");
    EXPECT_EQ(game.ok("enabled ShowTheme.ChangeQuestiongButton"), q("true"));
    revealAll(game, defaultNames(4));
    game.ok("tap ShowTheme.GameStartButton");

    // Talk: the countdown halts while finish asks, and runs again after no.
    game.ok("tap Talk.FinishButton");
    EXPECT_EQ(game.ok("screen"), q("Talk Talk.Dialog"));
    EXPECT_EQ(game.send("tap Talk.StopButton"), q("error Talk.StopButton is covered by Talk.Dialog"));
    game.ok("frames 120");
    EXPECT_EQ(game.ok("text Talk.TimeText"), q("3:00"));
    game.ok("tap Talk.Dialog.No");
    EXPECT_EQ(game.ok("screen"), q("Talk"));
    game.ok("frames 1 1");
    EXPECT_EQ(game.ok("text Talk.TimeText"), q("2:59"));
    game.ok("tap Talk.FinishButton");
    game.ok("tap Talk.Dialog.Yes");
    EXPECT_EQ(game.ok("screen"), q("GameSettings"));
    EXPECT_EQ(game.ok("text GameSettings.PlayerNumText"), q("4"));
}

TEST(DriveGame, RetryDealsAgainWithTheSamePlayers)
{
    OnePairBank bank;
    DriveClient game(bank.args());
    game.ok("tap Title.StartButton");
    game.ok("tap GameSettings.PlayerNumPlusButton");
    game.ok("tap GameSettings.PlayerNumPlusButton");
    game.ok("tap GameSettings.MinorityPlayerNumButton");
    EXPECT_EQ(game.ok("text GameSettings.MinorityPlayerNumText"), q("2"));
    game.ok("tap GameSettings.NameSettingButton");
    game.ok("type PlayerSetting.2.NameInputField みお");
    game.ok("tap PlayerSetting.OKButton");
    QStringList names = defaultNames(5);
    names[1] = q("みお");
    game.ok("seed 11");

    QStringList first = [&] {
        const QStringList words = settingsToTalk(game, names);
        const QStringList rows = talkToResult(game);
        EXPECT_EQ(checkResult(rows, names, words), 2);
        return rows;
    }();
    // Retry asks for no settings: the reveal starts again at player 1; sooner or later the
    // roles fall differently.
    bool dealtDifferently = false;
    for (int round = 0; round < 8 && !dealtDifferently; ++round) {
        leaveResult(game, "RetryButton");
        EXPECT_EQ(game.ok("screen"), q("ShowTheme"));
        EXPECT_EQ(game.ok("enabled ShowTheme.ChangeQuestiongButton"), q("true"));
        const QStringList words = revealAll(game, names);
        game.ok("tap ShowTheme.GameStartButton");
        const QStringList rows = talkToResult(game);
        EXPECT_EQ(checkResult(rows, names, words), 2);
        dealtDifferently = rows != first;
    }
    EXPECT_TRUE(dealtDifferently);

    leaveResult(game, "OKButton");
    EXPECT_EQ(game.ok("screen"), q("GameSettings"));
    EXPECT_EQ(game.ok("text GameSettings.PlayerNumText"), q("5"));
    EXPECT_EQ(game.ok("text GameSettings.MinorityPlayerNumText"), q("2"));
    EXPECT_EQ(game.ok("text GameSettings.MajorityPlayerNumText"), q("3"));
}

TEST(DriveGame, TheAutomaticSplitShowsQuestionMarksAndDrawsTheWolves)
{
    OnePairBank bank;
    DriveClient game(bank.args());
    game.ok("tap Title.StartButton");
    game.ok("tap GameSettings.OmakaseToggle");
    EXPECT_EQ(game.ok("checked GameSettings.OmakaseToggle"), q("true"));
    auto split = [&] { return game.ok("text GameSettings.MinorityPlayerNumText") + q("/") + game.ok("text GameSettings.MajorityPlayerNumText"); };
    EXPECT_EQ(split(), q("?/?"));
    for (int i = 0; i < 3; ++i) game.ok("tap GameSettings.PlayerNumPlusButton");
    EXPECT_EQ(game.ok("text GameSettings.PlayerNumText"), q("6"));
    EXPECT_EQ(split(), q("?/?"));

    // The title resets the counts but not the switch.
    game.ok("tap GameSettings.BackTitleButton");
    game.ok("tap Title.StartButton");
    EXPECT_EQ(game.ok("text GameSettings.PlayerNumText"), q("3"));
    EXPECT_EQ(game.ok("checked GameSettings.OmakaseToggle"), q("true"));
    EXPECT_EQ(split(), q("?/?"));

    for (int i = 0; i < 3; ++i) game.ok("tap GameSettings.PlayerNumPlusButton");
    game.ok("seed 5");
    const QStringList words = settingsToTalk(game, defaultNames(6));
    const int wolves = checkResult(talkToResult(game), defaultNames(6), words);
    EXPECT_TRUE(wolves == 1 || wolves == 2) << wolves;
    leaveResult(game, "OKButton");
    EXPECT_EQ(split(), q("?/?"));

    // Switched off, the split shows the counts that were drawn.
    game.ok("tap GameSettings.OmakaseToggle");
    EXPECT_EQ(game.ok("checked GameSettings.OmakaseToggle"), q("false"));
    EXPECT_EQ(split(), QStringLiteral("%1/%2").arg(wolves).arg(6 - wolves));
}

TEST(DriveGame, ControlsOutOfReachAreRefused)
{
    DriveClient game;
    const struct {
        const char* command;
        const char* answer;
    } onTitle[] = {
        {"tap GameSettings.SettingCompleteButton", "error GameSettings.SettingCompleteButton is hidden"},
        {"type PlayerSetting.1.NameInputField a", "error no row 1 in PlayerSetting (0 rows)"},
        {"tap Title.Logo", "error no control Logo in Title"},
        {"checked Title.StartButton", "error Title.StartButton is not a toggle"},
        {"text Title.StartButton", "ok はじめる"},
        {"visible Talk.TimeText", "ok false"},
    };
    for (const auto& c : onTitle) EXPECT_EQ(game.send(q(c.command)), q(c.answer)) << c.command;

    game.ok("tap Title.StartButton");
    const struct {
        const char* command;
        const char* answer;
    } onSettings[] = {
        {"tap GameSettings.PlayerNumText", "error GameSettings.PlayerNumText is not a button or toggle"},
        {"type GameSettings.PlayerNumText 3", "error GameSettings.PlayerNumText is not an input field"},
        {"tap GameSettings.CategoryPlusButton", "ok"},
        {"text GameSettings.CategoryText", "ok 一般"},
        // The love/adult switch only exists for all categories.
        {"visible GameSettings.LoveAdultCategoryToggle", "ok false"},
        {"tap GameSettings.LoveAdultCategoryToggle", "error GameSettings.LoveAdultCategoryToggle is hidden"},
        {"tap GameSettings.CategoryMinusButton", "ok"},
        {"tap GameSettings.LoveAdultCategoryToggle", "ok"},
        {"checked GameSettings.LoveAdultCategoryToggle", "ok true"},
        // The rules open over the settings and cover them.
        {"tap GameSettings.RulesButton", "ok"},
        {"screen", "ok GameSettings Help"},
        {"tap GameSettings.SettingCompleteButton", "error GameSettings.SettingCompleteButton is covered by Help"},
        {"tap Help.OKButton", "ok"},
        {"screen", "ok GameSettings"},
    };
    for (const auto& c : onSettings) EXPECT_EQ(game.send(q(c.command)), q(c.answer)) << c.command;
}

TEST(DriveGame, HelpOpensTheHelpPageAndRestartComesBackToTheTitle)
{
    DriveClient game;
    game.ok("tap Title.HelpButton");
    EXPECT_EQ(game.ok("screen"), q("Title"));
    // The help page shipped with the program, opened without a network.
    const QUrl help(game.ok("opened"));
    EXPECT_TRUE(help.isLocalFile() && help.path().endsWith(q("/pages/help.html")) && QFileInfo::exists(help.toLocalFile()))
        << help.toString().toStdString();
    EXPECT_EQ(game.ok("opened"), QString());

    game.ok("tap Title.StartButton");
    game.ok("tap GameSettings.PlayerNumPlusButton");
    game.ok("restart");
    EXPECT_EQ(game.ok("screen"), q("Title"));
    game.ok("tap Title.StartButton");
    EXPECT_EQ(game.ok("text GameSettings.PlayerNumText"), q("3"));
}
