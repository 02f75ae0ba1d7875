// The two reward offers and the message dialog, played on the real game scene over the
// simulated ad network in manual time (loads complete within a few frames; the test earns
// rewards and closes videos as the viewer would).
#include <QLocale>

#include "TestRun.h"
#include "ads/AdMobRewardVideo.h"
#include "ads/DeleteAdPresenter.h"
#include "ads/ExpirationDate.h"
#include "services/SettingsStore.h"
#include "platform/common/SimulatedAdSdk.h"
#include "platform/headless/HeadlessHost.h"

namespace {

// Plays the two offers by pressing their buttons and telling the simulated network what the viewer
// did, then checks the panels shown, their texts and what was stored. A reward or a closing told
// to the network reaches the game on the next frame, so a frame has to run before results are
// read. Each test starts with one video loaded; a further video needs a few frames to load after
// the last one was used. The last test needs no scene and checks the date text alone.
class AdOffersTest : public GameSceneTest {
protected:
    void SetUp() override
    {
        // The default locale is process-wide and is set before the launch, so that nothing built
        // during it picks up the machine's own.
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        GameSceneTest::SetUp(); // in manual ad time: loads and rewards happen exactly when told
        frames(1);              // the first video has loaded
    }
    void TearDown() override
    {
        GameSceneTest::TearDown();
        // Later tests in the same process would otherwise inherit the Japanese default.
        QLocale::setDefault(QLocale::system());
    }

    platform::SimulatedAdSdk& network() { return run->adNetwork(); }
    AdMobRewardVideo* video() { return engine::getComponentInChildren<AdMobRewardVideo>(e().sceneRoot()); }
    // Counts only the questions earned on top of the basic 888: a stored 1 is shown as 889.
    int storedUnlocks() { return run->services().settings->getInt("addQuestionNum", 0); }
    QString storedEnd() { return run->services().settings->getString("deleteAdTime"); }
    // Asked separately because screens() does not list the dialog: it still names just the offer
    // while the dialog is up.
    bool dialogShown() { return engine::isActiveInHierarchy(panel("MessageDialog")); }
    // The viewer watches to the end (reward) and closes the video; one frame for the events.
    void watchVideo()
    {
        // A failed ASSERT here leaves only this helper; the calling test runs on, with the failure
        // recorded.
        ASSERT_TRUE(network().earnReward());
        ASSERT_TRUE(network().closeShown());
        frames(1);
    }
};

} // namespace

TEST_F(AdOffersTest, UnlockAddsOneQuestionOnceAndTheResultAndTheNextVisitShowIt)
{
    tap("Title", "AddQuestionButton");
    EXPECT_EQ(screens(), QStringList{"AddQuestion"});
    EXPECT_EQ(text("AddQuestion", "QuestionNum"), "888");
    EXPECT_TRUE(shown("AddQuestion", "YesButton") && shown("AddQuestion", "NoButton"));
    EXPECT_FALSE(shown("AddQuestion", "OKButton") || shown("AddQuestion", "QuestionNumMaxText"));

    tap("AddQuestion", "YesButton");
    EXPECT_EQ(network().state(platform::AdKind::Rewarded), platform::AdState::Showing);
    // Reward without closing, so that the state behind the still open video can be checked.
    network().earnReward();
    frames(1);
    EXPECT_EQ(screens(), QStringList{"AddQuestionResult"}) << "the result is up behind the video";
    EXPECT_EQ(text("AddQuestionResult", "QuestionNum"), "889");
    EXPECT_EQ(storedUnlocks(), 1);
    network().earnReward(); // the network reports the reward a second time
    network().closeShown();
    frames(1);
    EXPECT_EQ(storedUnlocks(), 1);
    EXPECT_EQ(screens(), QStringList{"AddQuestionResult"});
    // Handlers left behind would answer the next video as well and count its reward twice.
    EXPECT_FALSE(video()->OnAdRewarded.HasSubscribers() || video()->OnAdClose.HasSubscribers());

    tap("AddQuestionResult", "OKButton");
    EXPECT_EQ(screens(), QStringList{"Title"});
    tap("Title", "AddQuestionButton");
    EXPECT_EQ(text("AddQuestion", "QuestionNum"), "889");
}

TEST_F(AdOffersTest, NoVideoReadyShowsTheDialogAndALaterYesEarnsExactlyOneQuestion)
{
    // Affects new loads only: the video loaded in SetUp can still be shown.
    network().setFill(false);
    tap("Title", "AddQuestionButton");
    tap("AddQuestion", "YesButton");
    watchVideo(); // uses the loaded video; the next load finds nothing
    tap("AddQuestionResult", "OKButton");
    tap("Title", "AddQuestionButton");
    // Time for the load that followed the first video to fail.
    frames(3);
    ASSERT_FALSE(video()->IsLoaded());

    tap("AddQuestion", "YesButton");
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(screens(), QStringList{"AddQuestion"}) << "the offer stays as it was behind the dialog";
    tap("MessageDialog", "OKButton");
    EXPECT_FALSE(dialogShown());
    tap("AddQuestion", "YesButton");
    tap("MessageDialog", "OKButton");
    // Yes was pressed twice without a video. Had each press subscribed, the single reward below
    // would save two questions.
    EXPECT_EQ(video()->OnAdRewarded.Count(), 1) << "subscribed at most once while the panel is open";
    EXPECT_EQ(video()->OnAdClose.Count(), 1);

    network().setFill(true);
    // 124 frames of 0.25 s make 31 s, one second past the wait, which leaves four frames for the
    // load itself.
    frames(31 * 4, 0.25); // the reconnect routine asks again after 30 s
    ASSERT_TRUE(video()->IsLoaded());
    const int before = storedUnlocks();
    tap("AddQuestion", "YesButton");
    watchVideo();
    EXPECT_EQ(storedUnlocks(), before + 1);
    EXPECT_EQ(screens(), QStringList{"AddQuestionResult"});
}

TEST_F(AdOffersTest, ClosingAVideoEarlyReturnsToTheTitleWithNothingSaved)
{
    tap("Title", "AddQuestionButton");
    tap("AddQuestion", "YesButton");
    // Closed with no reward earned before it.
    network().closeShown();
    frames(1);
    EXPECT_EQ(screens(), QStringList{"Title"});
    EXPECT_EQ(storedUnlocks(), 0);
    EXPECT_FALSE(video()->OnAdRewarded.HasSubscribers() || video()->OnAdClose.HasSubscribers());

    // Lets the next video load, or Yes below would bring up the message dialog instead.
    frames(3);
    tap("Title", "DeleteAdButton");
    tap("DeleteAd", "YesButton");
    network().closeShown();
    frames(1);
    EXPECT_EQ(screens(), QStringList{"Title"});
    EXPECT_TRUE(storedEnd().isEmpty());
}

TEST_F(AdOffersTest, AtTheLimitOnlyOkIsOffered)
{
    // 1030 - 888 = 142 earned questions put the total exactly at the limit.
    run->services().settings->setInt("addQuestionNum", 1030 - 888);
    run->services().settings->save();
    tap("Title", "AddQuestionButton"); // the count read on opening is still 888: Yes and No
    // tap() fails on a hidden or disabled button, so this press also proves that No was still
    // offered.
    tap("AddQuestion", "NoButton");
    tap("Title", "AddQuestionButton"); // now it is 1030
    EXPECT_EQ(text("AddQuestion", "QuestionNum"), "1030");
    EXPECT_FALSE(shown("AddQuestion", "YesButton") || shown("AddQuestion", "NoButton"));
    EXPECT_FALSE(enabled("AddQuestion", "YesButton") || enabled("AddQuestion", "NoButton"));
    EXPECT_TRUE(shown("AddQuestion", "OKButton") && shown("AddQuestion", "QuestionNumMaxText"));
    tap("AddQuestion", "OKButton");
    EXPECT_EQ(screens(), QStringList{"Title"});
}

TEST_F(AdOffersTest, AdFreeDayEndsTwentyFourHoursAfterTheRewardAndShowsWithItsCaption)
{
    tap("Title", "DeleteAdButton");
    EXPECT_FALSE(shown("DeleteAd", "ExpirationDateText") || shown("DeleteAd", "ExpirationDateCaptionText"));
    EXPECT_TRUE(shown("DeleteAd", "YesButton") && shown("DeleteAd", "NoButton"));

    // Set after the offer was opened, so the end must count from the reward: 23 December 21:37:50
    // plus a day. The ten seconds left in the minute keep the few frames run here from changing
    // the text.
    clock.setWall(QDateTime(QDate(2026, 12, 23), QTime(21, 37, 50)));
    tap("DeleteAd", "YesButton");
    watchVideo();
    EXPECT_EQ(screens(), QStringList{"DeleteAdResult"});
    // The seconds are cut off, not rounded: 21:37:50 reads 21:37.
    EXPECT_EQ(text("DeleteAdResult", "ExpirationDateText"), "2026/12/24 21:37");
    tap("DeleteAdResult", "OKButton");
    EXPECT_EQ(screens(), QStringList{"Title"});

    // Loads the video that the second reward needs.
    frames(3);
    tap("Title", "DeleteAdButton");
    EXPECT_TRUE(shown("DeleteAd", "ExpirationDateText") && shown("DeleteAd", "ExpirationDateCaptionText"));
    EXPECT_EQ(text("DeleteAd", "ExpirationDateText"), "2026/12/24 21:37");

    // A new reward, two hours later, restarts the day from then.
    clock.jumpWall(2 * 3600);
    tap("DeleteAd", "YesButton");
    watchVideo();
    EXPECT_EQ(text("DeleteAdResult", "ExpirationDateText"), "2026/12/24 23:37");

    // Once it has run out, the offer hides the date again.
    tap("DeleteAdResult", "OKButton");
    // A whole day on top of the frames run since the reward puts the clock just past the end.
    clock.jumpWall(24 * 3600);
    tap("Title", "DeleteAdButton");
    EXPECT_FALSE(shown("DeleteAd", "ExpirationDateText") || shown("DeleteAd", "ExpirationDateCaptionText"));
}

TEST_F(AdOffersTest, AdFreeRewardIsTakenOnlyWhileItsOwnVideoIsUp)
{
    tap("Title", "DeleteAdButton");
    auto* offer = presenter<DeleteAdPresenter>("DeleteAd");
    // Calls the reward handler directly with no video showing; it must neither save a date nor
    // change the screen.
    offer->OnHandleShowRewarded(); // nothing of ours on screen
    EXPECT_EQ(screens(), QStringList{"DeleteAd"});
    EXPECT_TRUE(storedEnd().isEmpty());

    tap("DeleteAd", "YesButton");
    network().earnReward();
    frames(1);
    const QString end = storedEnd();
    EXPECT_FALSE(end.isEmpty());
    // Moves the clock by a minute, so that a second save would store a different end and be
    // noticed.
    clock.jumpWall(60);
    network().earnReward();
    network().closeShown();
    frames(1);
    EXPECT_EQ(storedEnd(), end) << "saved once for the visit";
    // Closing after a reward leaves the result up; without one it leads back to the title.
    EXPECT_EQ(screens(), QStringList{"DeleteAdResult"});
}

// The order year, month, day, hour, minute stays fixed in each locale; only the separators change.
// German replaces the slashes, Finnish the colon too.
TEST(AdExpirationDateTest, SlashAndColonAreTheLocalesSeparators)
{
    // One-digit month, day, hour and minute show the padding with zeros, and the 59 seconds that
    // the minute is not rounded up.
    const QDateTime end(QDate(2026, 3, 4), QTime(7, 5, 59));
    EXPECT_EQ(ads::expirationText(end, QLocale(QLocale::Japanese, QLocale::Japan)), "2026/03/04 07:05");
    EXPECT_EQ(ads::expirationText(end, QLocale(QLocale::English, QLocale::UnitedStates)), "2026/03/04 07:05");
    EXPECT_EQ(ads::expirationText(end, QLocale(QLocale::German, QLocale::Germany)), "2026.03.04 07:05");
    EXPECT_EQ(ads::expirationText(end, QLocale(QLocale::Finnish, QLocale::Finland)), "2026.03.04 07.05");
    // Arabic patterns carry an invisible right-to-left mark before each separator.
    EXPECT_EQ(ads::expirationText(end, QLocale(QLocale::Arabic, QLocale::Egypt)), "2026/03/04 07:05");
}
