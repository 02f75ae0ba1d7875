// The rewarded-video offers and the interstitial played end to end through the test driver,
// over the simulated ad network (every load filled within a few frames unless told otherwise).
#include <gtest/gtest.h>

#include "DriveClient.h"
#include "DriveSteps.h"

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

QStringList logLines(DriveClient& game) { return game.ok("log").split(q(" | "), Qt::SkipEmptyParts); }

// The viewer watches the video to its end, then closes it; a frame (no time) for the events.
void watchVideo(DriveClient& game)
{
    game.ok("ad reward");
    game.ok("ad close");
    game.ok("frames 1 0");
}

// One game of three from the settings screen to the result.
void playToResult(DriveClient& game)
{
    settingsToTalk(game, defaultNames(3));
    talkToResult(game);
}

} // namespace

TEST(DriveAds, UnlockFrom888To889SurvivesARestart)
{
    DriveClient game;
    game.ok("frames 3");
    EXPECT_EQ(game.ok("ad state"), q("interstitial=loaded reward=loaded"));
    game.ok("tap Title.AddQuestionButton");
    EXPECT_EQ(game.ok("text AddQuestion.QuestionNum"), q("888"));
    game.ok("tap AddQuestion.YesButton");
    EXPECT_EQ(game.ok("screen"), q("AddQuestion Ad.Reward"));
    EXPECT_EQ(game.ok("ad state"), q("interstitial=loaded reward=showing"));
    EXPECT_EQ(game.send("tap AddQuestion.NoButton"), q("error AddQuestion.NoButton is covered by Ad.Reward"));
    game.ok("log");

    game.ok("ad reward");
    game.ok("frames 1");
    EXPECT_EQ(game.ok("screen"), q("AddQuestionResult Ad.Reward")) << "the result waits behind the video";
    EXPECT_EQ(game.ok("text AddQuestionResult.QuestionNum"), q("889"));
    game.ok("ad close");
    game.ok("frames 1");
    EXPECT_EQ(game.ok("screen"), q("AddQuestionResult"));
    EXPECT_EQ(logLines(game), (QStringList{q("HandleRewardBasedVideoRewarded event received for 1 Reward"), q("Update OnAdRewarded"),
                                           q("HandleRewardBasedVideoClosed event received")}));
    EXPECT_EQ(game.ok("ad state"), q("interstitial=loaded reward=loading"));

    game.ok("restart");
    game.ok("tap Title.AddQuestionButton");
    EXPECT_EQ(game.ok("text AddQuestion.QuestionNum"), q("889"));
}

TEST(DriveAds, AdFreeDaySuppressesTheInterstitialUntilExactlyADayLater)
{
    OnePairBank bank;
    // The driver's two start frames (1/30 s) bring the clock to 21:37:50.000; from then on no
    // time passes but what `clock` jumps, so the reward is earned on the whole second.
    DriveClient game(bank.args() + QStringList{q("--start-time"), q("2026-12-23T21:37:49.967")});
    game.ok("frames 3 0");
    game.ok("tap Title.DeleteAdButton");
    EXPECT_EQ(game.ok("visible DeleteAd.ExpirationDateText"), q("false"));
    game.ok("tap DeleteAd.YesButton");
    watchVideo(game);
    game.ok("frames 2 0"); // the next video loads
    EXPECT_EQ(game.ok("screen"), q("DeleteAdResult"));
    EXPECT_EQ(game.ok("text DeleteAdResult.ExpirationDateText"), q("2026/12/24 21:37"));
    game.ok("tap DeleteAdResult.OKButton");
    game.ok("tap Title.DeleteAdButton");
    EXPECT_EQ(game.ok("visible DeleteAd.ExpirationDateCaptionText"), q("true"));
    EXPECT_EQ(game.ok("text DeleteAd.ExpirationDateText"), q("2026/12/24 21:37"));
    game.ok("tap DeleteAd.NoButton");

    game.ok("tap Title.StartButton");
    playToResult(game);
    game.ok("tap Result.OKButton");
    EXPECT_EQ(game.ok("screen"), q("GameSettings")) << "no interstitial during the day";
    EXPECT_EQ(game.ok("ad state"), q("interstitial=loaded reward=loaded"));

    game.ok("clock 86399"); // one second before the end
    playToResult(game);
    game.ok("tap Result.RetryButton");
    EXPECT_EQ(game.ok("screen"), q("ShowTheme"));
    revealAll(game, defaultNames(3));
    game.ok("tap ShowTheme.GameStartButton");
    talkToResult(game);

    game.ok("clock 1"); // the end: interstitials are back
    game.ok("tap Result.OKButton");
    EXPECT_EQ(game.ok("screen"), q("GameSettings Ad.Interstitial"));
    EXPECT_EQ(game.send("tap GameSettings.SettingCompleteButton"), q("error GameSettings.SettingCompleteButton is covered by Ad.Interstitial"));
    game.ok("log");
    game.ok("ad close");
    game.ok("frames 1 0");
    EXPECT_EQ(game.ok("screen"), q("GameSettings"));
    EXPECT_EQ(logLines(game), QStringList{q("HandleAdClosed event received")});
    EXPECT_EQ(game.ok("ad state"), q("interstitial=loading reward=loaded")) << "a new interstitial loads at once";
}

TEST(DriveAds, VideoClosedEarlySavesNothing)
{
    DriveClient game;
    game.ok("frames 3");
    game.ok("tap Title.AddQuestionButton");
    game.ok("tap AddQuestion.YesButton");
    game.ok("ad close");
    game.ok("frames 1");
    EXPECT_EQ(game.ok("screen"), q("Title"));
    game.ok("frames 3");
    game.ok("tap Title.DeleteAdButton");
    game.ok("tap DeleteAd.YesButton");
    game.ok("ad close");
    game.ok("frames 1");
    EXPECT_EQ(game.ok("screen"), q("Title"));
    EXPECT_EQ(game.send("ad reward"), q("error no rewarded video on screen"));

    game.ok("restart");
    game.ok("tap Title.AddQuestionButton");
    EXPECT_EQ(game.ok("text AddQuestion.QuestionNum"), q("888"));
    game.ok("tap AddQuestion.NoButton");
    game.ok("tap Title.DeleteAdButton");
    EXPECT_EQ(game.ok("visible DeleteAd.ExpirationDateText"), q("false"));
}

TEST(DriveAds, NoVideoReadyShowsTheMessageDialogAndYesWorksOnceOneLoads)
{
    DriveClient game;
    game.ok("frames 3");
    game.ok("ad fill off");
    // The video loaded at start is used up (closed early); the next load finds nothing.
    game.ok("tap Title.AddQuestionButton");
    game.ok("tap AddQuestion.YesButton");
    game.ok("ad close");
    game.ok("frames 3");
    EXPECT_EQ(game.ok("ad state"), q("interstitial=loaded reward=none"));
    EXPECT_TRUE(logLines(game).contains(q("HandleRewardBasedVideoFailedToLoad event received with message: No fill")));

    game.ok("tap Title.AddQuestionButton");
    game.ok("tap AddQuestion.YesButton");
    EXPECT_EQ(game.ok("screen"), q("AddQuestion MessageDialog"));
    EXPECT_EQ(game.send("tap AddQuestion.YesButton"), q("error AddQuestion.YesButton is covered by MessageDialog"));
    game.ok("tap MessageDialog.OKButton");
    EXPECT_EQ(game.ok("screen"), q("AddQuestion"));
    EXPECT_EQ(game.ok("text AddQuestion.QuestionNum"), q("888"));

    game.ok("ad fill on");
    game.ok("frames 66 0.5"); // the reconnect routine asks again 30 s after the failure
    EXPECT_EQ(game.ok("ad state"), q("interstitial=loaded reward=loaded"));
    game.ok("tap AddQuestion.YesButton");
    EXPECT_EQ(game.ok("screen"), q("AddQuestion Ad.Reward"));
    watchVideo(game);
    EXPECT_EQ(game.ok("screen"), q("AddQuestionResult"));
    EXPECT_EQ(game.ok("text AddQuestionResult.QuestionNum"), q("889"));
}

TEST(DriveAds, VideoReconnectsAtTheFirstCheckAfterTheNetworkComesBack)
{
    DriveClient game;
    game.ok("frames 3");
    game.ok("ad online off");
    game.ok("tap Title.DeleteAdButton");
    game.ok("tap DeleteAd.YesButton");
    game.ok("ad close"); // the next video cannot load without a network
    game.ok("frames 3");
    EXPECT_TRUE(logLines(game).contains(q("HandleRewardBasedVideoFailedToLoad event received with message: Network Error")));

    game.ok("frames 100 0.5"); // 50 s: the check at 30 s found no network and asked for nothing
    EXPECT_TRUE(logLines(game).isEmpty());
    EXPECT_EQ(game.ok("ad state"), q("interstitial=loaded reward=none"));

    game.ok("ad online on");
    game.ok("frames 10 0.5"); // 55 s: nothing until the next check
    EXPECT_EQ(game.ok("ad state"), q("interstitial=loaded reward=none"));
    game.ok("frames 16 0.5"); // 63 s: the check at 60 s found the network
    EXPECT_EQ(game.ok("ad state"), q("interstitial=loaded reward=loaded"));
    EXPECT_EQ(logLines(game), QStringList{q("HandleRewardBasedVideoLoaded event received")});
}
