// The title and game settings screens, driven through their views on the real game scene.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextDocument>
#include <QUrl>

#include "TestRun.h"
#include "app/AppConfig.h"
#include "model/GameSettings.h"
#include "services/Browser.h"
#include "services/doubles/RecordingBrowser.h"
#include "platform/headless/HeadlessHost.h"
#include "screens/Background.h"
#include "screens/ui/Button.h"

namespace {

// Taps through the title and settings screens and checks the texts shown, and in places the
// GameSettings singleton behind them. The tests go from the title to the settings with
// toSettings(), change values with the plus, minus and switch controls, and leave either back to
// the title, which resets the values but keeps the switches, or on to the reveal, which divides
// the roles. Tests that depend on the window size resize and show the screen before they call
// launch(), and then start from the title again.
class SettingsScreenTest : public GameSceneTest {
protected:
    // Needs the title screen to be showing, as after a launch or a tap on BackTitleButton.
    void toSettings() { tap("Title", "StartButton"); }
    // Wolves first, then citizens: "1/2" is one wolf and two citizens. With the automatic split
    // on, both halves read "?".
    QString split() { return text("GameSettings", "MinorityPlayerNumText") + "/" + text("GameSettings", "MajorityPlayerNumText"); }
    // Does not check that a tap had an effect, so a test can go on tapping past a limit.
    void tapTimes(const char* accessor, int n)
    {
        for (int i = 0; i < n; ++i) tap("GameSettings", accessor);
    }
    // Gives null if the control is not a button; callers here use the result directly.
    QAbstractButton* toggle(const char* accessor) { return qobject_cast<QAbstractButton*>(control("GameSettings", accessor)); }
    // Searched from the scene root and not from a panel, because one background serves the title
    // and the settings alike.
    BackgroundType background() { return engine::getComponentInChildren<Background>(e().sceneRoot())->Current(); }
};

} // namespace

TEST_F(SettingsScreenTest, TheSceneStartsOnTheTitleWithTheTitlePicture)
{
    EXPECT_EQ(screens(), QStringList{"Title"});
    EXPECT_EQ(background(), BackgroundType::Title);
    toSettings();
    EXPECT_EQ(screens(), QStringList{"GameSettings"});
    EXPECT_EQ(background(), BackgroundType::Game);
    tap("GameSettings", "BackTitleButton");
    EXPECT_EQ(screens(), QStringList{"Title"});
    EXPECT_EQ(background(), BackgroundType::Title);
}

TEST_F(SettingsScreenTest, FirstEntryShowsTheDefaults)
{
    toSettings();
    EXPECT_EQ(text("GameSettings", "PlayerNumText"), "3");
    EXPECT_EQ(split(), "1/2");
    EXPECT_EQ(text("GameSettings", "CategoryText"), "すべて");
    EXPECT_EQ(text("GameSettings", "TalkTimeText"), "3");
    // The love/adult switch is offered because the category starts at すべて.
    EXPECT_TRUE(shown("GameSettings", "LoveAdultCategoryToggle"));
    EXPECT_FALSE(toggle("OmakaseToggle")->isChecked());
    EXPECT_FALSE(toggle("LoveAdultCategoryToggle")->isChecked());
}

TEST_F(SettingsScreenTest, LimitsLeaveTheTextsUnchanged)
{
    toSettings();
    // 3 is the smallest number of players as well as the default, so a single tap already meets
    // the limit.
    tapTimes("PlayerNumMinusButton", 1);
    EXPECT_EQ(text("GameSettings", "PlayerNumText"), "3");
    tapTimes("MinorityPlayerNumButton", 1); // 3 players: the wolves cannot grow
    tapTimes("MajorityPlayerNumButton", 1); // one wolf: the citizens cannot grow
    EXPECT_EQ(split(), "1/2");
    // 3 + 30 would be 33, so the last three taps must do nothing. The 27 added players all become
    // citizens, which gives 1/29.
    tapTimes("PlayerNumPlusButton", 30);
    EXPECT_EQ(text("GameSettings", "PlayerNumText"), "30");
    EXPECT_EQ(split(), "1/29");
    // 3 - 5 would fall below zero; the time stops at 1. From there 20 taps up would give 21, and
    // it stops at 15.
    tapTimes("TalkTimeMinusButton", 5);
    EXPECT_EQ(text("GameSettings", "TalkTimeText"), "1");
    tapTimes("TalkTimePlusButton", 20);
    EXPECT_EQ(text("GameSettings", "TalkTimeText"), "15");
}

TEST_F(SettingsScreenTest, SplitButtonsMoveOnePlayerBetweenTheSides)
{
    toSettings();
    tapTimes("PlayerNumPlusButton", 2); // 5 players: 1 wolf, 4 citizens
    EXPECT_EQ(split(), "1/4");
    // A player changes sides and the total stays 5: 1/4 becomes 2/3. One more would make 3/2,
    // which the next tap shows is refused.
    tap("GameSettings", "MinorityPlayerNumButton");
    EXPECT_EQ(split(), "2/3");
    tap("GameSettings", "MinorityPlayerNumButton"); // wolves stay fewer than citizens
    EXPECT_EQ(split(), "2/3");
    tap("GameSettings", "MajorityPlayerNumButton");
    EXPECT_EQ(split(), "1/4");
    tap("GameSettings", "MinorityPlayerNumButton");
    // Taking away a citizen from 2/3 would leave 2/2, where the wolves are no longer fewer, so the
    // split becomes 1/3.
    tap("GameSettings", "PlayerNumMinusButton"); // 5 with 2 wolves down to 4: 1 wolf, 3 citizens
    EXPECT_EQ(text("GameSettings", "PlayerNumText"), "4");
    EXPECT_EQ(split(), "1/3");
}

TEST_F(SettingsScreenTest, AutomaticSplitShowsQuestionMarksUntilTurnedOff)
{
    toSettings();
    tap("GameSettings", "OmakaseToggle");
    EXPECT_TRUE(GameSettings::Instance()->Omakase());
    EXPECT_EQ(split(), "?/?");
    tapTimes("PlayerNumPlusButton", 3);        // 6 players
    tap("GameSettings", "MinorityPlayerNumButton"); // changes the stored split, unseen
    EXPECT_EQ(split(), "?/?");
    // The title resets the number of players but keeps the switch, so the split stays hidden and
    // the same taps have to be made again below.
    tap("GameSettings", "BackTitleButton");
    toSettings();
    EXPECT_EQ(text("GameSettings", "PlayerNumText"), "3");
    EXPECT_EQ(split(), "?/?");
    EXPECT_TRUE(toggle("OmakaseToggle")->isChecked());
    tapTimes("PlayerNumPlusButton", 3);
    tap("GameSettings", "MinorityPlayerNumButton");
    tap("GameSettings", "OmakaseToggle");
    EXPECT_FALSE(GameSettings::Instance()->Omakase());
    // 6 players start as 1/5 and the tap on the wolves' button makes it 2/4. Turning the switch
    // off reveals that stored split, and does not put back a default.
    EXPECT_EQ(split(), "2/4");
}

TEST_F(SettingsScreenTest, CategoriesCycleAndOnlyAllOffersTheLoveAdultSwitch)
{
    toSettings();
    // Switched on first, while すべて is selected: in the other categories the switch is hidden.
    tap("GameSettings", "LoveAdultCategoryToggle");
    EXPECT_TRUE(GameSettings::Instance()->EnableLoveAduleCategory());
    // The order of the cycle from the starting category, which comes last because the eighth tap
    // returns to it.
    const QStringList forward = {"一般", "食べ物", "お子様向け", "学校", "アニメ・ゲーム", "恋愛", "少しアダルト", "すべて"};
    for (const QString& name : forward) {
        tap("GameSettings", "CategoryPlusButton");
        EXPECT_EQ(text("GameSettings", "CategoryText"), name);
        EXPECT_EQ(shown("GameSettings", "LoveAdultCategoryToggle"), name == "すべて") << name.toStdString();
    }
    // The switch was hidden for seven of the eight steps and must keep its state through them.
    EXPECT_TRUE(toggle("LoveAdultCategoryToggle")->isChecked());
    // One step back from すべて wraps round to the end of the cycle.
    tap("GameSettings", "CategoryMinusButton");
    EXPECT_EQ(text("GameSettings", "CategoryText"), "少しアダルト");
    EXPECT_FALSE(shown("GameSettings", "LoveAdultCategoryToggle"));
    EXPECT_FALSE(enabled("GameSettings", "LoveAdultCategoryToggle"));
}

// On a small phone the list scrolls; cycling the category, which hides the love/adult
// switch, must leave everything where it was, so a second tap on › still finds it.
TEST_F(SettingsScreenTest, CyclingTheCategoryKeepsTheListStill)
{
    // The size is set before launch() so that the scene is built and laid out at phone size.
    screen.resize(360, 640);
    screen.show();
    launch();
    toSettings();
    frames(60);
    auto* list = panel("GameSettings")->findChild<QScrollArea*>();
    ASSERT_TRUE(list);
    // At the very bottom even a small loss of content height would show, because the scroll bar's
    // maximum shrinks and pulls the list with it.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    auto* plus = qobject_cast<QWidget*>(control("GameSettings", "CategoryPlusButton"));
    auto* rules = panel("GameSettings")->findChild<QWidget*>(QStringLiteral("RulesButton"));
    ASSERT_TRUE(plus && rules);
    // Positions are taken relative to the panel, not the scrolled content, so a shift of the list
    // changes them. Pending events are processed first because Qt applies layout changes through
    // posted events.
    auto where = [&] {
        QCoreApplication::processEvents();
        return QStringLiteral("%1 %2 %3")
            .arg(plus->mapTo(panel("GameSettings"), QPoint()).y())
            .arg(rules->mapTo(panel("GameSettings"), QPoint()).y())
            .arg(list->verticalScrollBar()->maximum());
    };
    const QString start = where();
    // Eight taps go once round the categories, so the switch is both hidden and shown again on the
    // way.
    for (int i = 0; i < 8; ++i) {
        tap("GameSettings", "CategoryPlusButton");
        EXPECT_EQ(where(), start) << text("GameSettings", "CategoryText").toStdString();
    }
    EXPECT_EQ(text("GameSettings", "CategoryText"), "すべて");
}

TEST_F(SettingsScreenTest, ReturningToTheTitleResetsEverythingButTheTwoSwitches)
{
    toSettings();
    tap("GameSettings", "LoveAdultCategoryToggle"); // before the category hides it
    // These taps move the values off their defaults, to 7 players, 食べ物 and 5 minutes; otherwise
    // the checks below would pass without any reset.
    tapTimes("PlayerNumPlusButton", 4);
    tapTimes("CategoryPlusButton", 2);
    tapTimes("TalkTimePlusButton", 2);
    tap("GameSettings", "BackTitleButton");
    toSettings();
    EXPECT_EQ(text("GameSettings", "PlayerNumText"), "3");
    EXPECT_EQ(split(), "1/2");
    EXPECT_EQ(text("GameSettings", "CategoryText"), "すべて");
    EXPECT_EQ(text("GameSettings", "TalkTimeText"), "3");
    // The list of players has to shrink from 7 along with the number shown.
    EXPECT_EQ(GameSettings::Instance()->players.size(), 3u);
    EXPECT_TRUE(toggle("LoveAdultCategoryToggle")->isChecked());
    EXPECT_TRUE(GameSettings::Instance()->EnableLoveAduleCategory());
}

TEST_F(SettingsScreenTest, HelpOpensTheHelpPageAndChangesNothing)
{
    // The cast succeeds only if the run was given the recording double, which keeps the addresses
    // in a list the test can read.
    auto* browser = dynamic_cast<platform::RecordingBrowser*>(run->services().browser);
    ASSERT_TRUE(browser);
    tap("Title", "HelpButton");
    // Comparing the whole list also proves that the page was opened exactly once.
    EXPECT_EQ(browser->opened, QStringList{AppConfig::get().helpUrl});
    EXPECT_EQ(screens(), QStringList{"Title"});
    EXPECT_EQ(GameSettings::Instance()->PlayerNum(), 3);
}

// The rules a newcomer opens say what the game itself never shows: that nobody is told
// their role, who wins, and never to say the word itself.
TEST_F(SettingsScreenTest, TheRulesSayWhatANewcomerNeeds)
{
    toSettings();
    QString rules;
    // findChildren also returns hidden labels, so the rules can be read without opening the help
    // panel. The texts are joined as they are, so a line break inside a needed phrase would make
    // it go unfound.
    for (QLabel* label : panel("Help")->findChildren<QLabel*>()) rules += label->text();
    for (const char* needed : {"だれにも知らされません", "市民の勝ち", "ウルフの勝ち", "お題そのものは言わない"})
        EXPECT_TRUE(rules.contains(QString::fromUtf8(needed))) << needed;
}

// The rules, in the game and on the shipped page, name the reveal's button as it reads: a
// newcomer told to press 「見る」 taps a button that only takes a held press.
TEST_F(SettingsScreenTest, TheRulesNameTheRevealButtonAsItReads)
{
    toSettings();
    auto* show = panel("ShowTheme")->findChild<QAbstractButton*>(QStringLiteral("ShowButton"));
    ASSERT_TRUE(show);
    const QString quoted = QStringLiteral("「%1」").arg(show->text());
    QString rules;
    for (QLabel* label : panel("Help")->findChildren<QLabel*>()) rules += label->text();
    EXPECT_TRUE(rules.contains(quoted)) << quoted.toStdString();
    QFile page(QUrl(AppConfig::get().helpUrl).toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
    EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(quoted)) << quoted.toStdString();
}

// A line break in a page's source is a space on the page: in Japanese text one shows as a
// gap after a comma or a full stop (同じお題が、 数人…).
TEST(ShippedPages, ReadWithoutGapsAfterJapanesePunctuation)
{
    for (const QString& url : {AppConfig::get().helpUrl, AppConfig::get().privacyPolicyUrl}) {
        QFile file(QUrl(url).toLocalFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        QTextDocument page;
        page.setHtml(QString::fromUtf8(file.readAll()));
        const QString text = page.toPlainText();
        static const QRegularExpression gap(QStringLiteral("[、。！？」）] (?=\\S)"));
        for (auto m = gap.globalMatch(text); m.hasNext();) {
            const auto found = m.next();
            ADD_FAILURE() << file.fileName().toStdString() << ": " << text.mid(std::max<qsizetype>(0, found.capturedStart() - 12), 24).toStdString();
        }
    }
}

// The rules show whole, the last tip included, where the screen has the room; on a small
// phone they scroll, and the scroll bar shows on the paper that there is more.
TEST_F(SettingsScreenTest, TheRulesShowWholeWhereTheyFitAndScrollWhereTheyDoNot)
{
    struct {
        QSize size;
        bool scrolls;
    } cases[] = {{{540, 960}, false}, {{360, 640}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width());
        screen.resize(c.size);
        screen.show();
        // Launching again for each size brings back the title, which toSettings() needs.
        launch();
        toSettings();
        auto* rules = panel("GameSettings")->findChild<QAbstractButton*>(QStringLiteral("RulesButton"));
        ASSERT_TRUE(rules);
        rules->click();
        frames(60);
        QCoreApplication::processEvents();
        ASSERT_TRUE(panel("Help")->isVisible());
        auto* list = panel("Help")->findChild<QScrollArea*>();
        ASSERT_TRUE(list);
        // A maximum above 0 means the content is taller than the viewport. The bar's visibility is
        // checked separately, since a scroll area can scroll with its bar hidden.
        EXPECT_EQ(list->verticalScrollBar()->maximum() > 0, c.scrolls);
        EXPECT_EQ(list->verticalScrollBar()->isVisible(), c.scrolls);
    }
}

TEST_F(SettingsScreenTest, SettingCompleteDividesTheRolesAndOpensTheReveal)
{
    toSettings();
    tapTimes("PlayerNumPlusButton", 4); // 7 players
    // 7 players start as 1/6, so two taps give 3/4, the most wolves that are still fewer than the
    // citizens.
    tapTimes("MinorityPlayerNumButton", 2);
    tap("GameSettings", "SettingCompleteButton");
    EXPECT_EQ(screens(), QStringList{"ShowTheme"});
    int wolves = 0;
    // The comparison adds 1 for a wolf and 0 for a citizen. The count is checked and not the
    // seats, so the test does not depend on who was dealt which role.
    for (const auto& p : GameSettings::Instance()->players) wolves += p->PlayerType() == GameSettings::PlayerType::Minority;
    EXPECT_EQ(wolves, 3);
    EXPECT_EQ(text("ShowTheme", "PlayerText"), "プレイヤー1が\nこの画面を見てください");
}

// A count button whose step would change nothing is dimmed in place, and lights again once
// it can act: the player count at 3 and at 30, the wolves and citizens at their limits and
// under the automatic split, the talk time at 1 and 15 minutes.
TEST_F(SettingsScreenTest, ButtonsThatCanDoNothingAreDimmedInPlace)
{
    toSettings();
    auto idle = [&](const char* accessor) { return ui::isIdle(qobject_cast<QAbstractButton*>(control("GameSettings", accessor))); };
    auto idleSet = [&] {
        QStringList set;
        for (const char* a : {"PlayerNumMinusButton", "PlayerNumPlusButton", "MinorityPlayerNumButton", "MajorityPlayerNumButton",
                              "TalkTimeMinusButton", "TalkTimePlusButton"})
            if (idle(a)) set << a;
        return set.join(' ');
    };
    // Three players, one wolf, two citizens, three minutes.
    EXPECT_EQ(idleSet(), "PlayerNumMinusButton MinorityPlayerNumButton MajorityPlayerNumButton");
    tapTimes("PlayerNumPlusButton", 2); // five: a second wolf fits
    EXPECT_EQ(idleSet(), "MajorityPlayerNumButton");
    tap("GameSettings", "MinorityPlayerNumButton"); // two wolves, three citizens
    EXPECT_EQ(idleSet(), "MinorityPlayerNumButton");
    tap("GameSettings", "MajorityPlayerNumButton");
    EXPECT_EQ(idleSet(), "MajorityPlayerNumButton");
    toggle("OmakaseToggle")->click();
    EXPECT_EQ(idleSet(), "MinorityPlayerNumButton MajorityPlayerNumButton");
    toggle("OmakaseToggle")->click();
    tapTimes("PlayerNumPlusButton", 25);
    EXPECT_TRUE(idle("PlayerNumPlusButton"));
    EXPECT_EQ(text("GameSettings", "PlayerNumText"), "30");
    tapTimes("TalkTimeMinusButton", 2);
    EXPECT_TRUE(idle("TalkTimeMinusButton"));
    tapTimes("TalkTimePlusButton", 14);
    EXPECT_EQ(idleSet(), "PlayerNumPlusButton MajorityPlayerNumButton TalkTimePlusButton"); // one wolf: none to give up
    // Dimmed, they stay where they are, shown, enabled and named.
    auto* plus = qobject_cast<QAbstractButton*>(control("GameSettings", "PlayerNumPlusButton"));
    EXPECT_TRUE(plus->isVisibleTo(panel("GameSettings")) && plus->isEnabled());
    EXPECT_FALSE(plus->accessibleName().isEmpty());
}
