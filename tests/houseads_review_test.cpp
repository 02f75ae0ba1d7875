// The review request: which launches ask, the three answers, and the house ad standing aside.
#include "HouseAdFixture.h"
#include "houseads/PrivacyPolicyButton.h"
#include "houseads/SocialConnectorHelper.h"

class ReviewTest : public HouseAdTest {
protected:
    // Launches up to launch number `last` (counting from the first), noting those that ask.
    QList<int> launchesThatAsk(int last)
    {
        QList<int> asked;
        for (int i = 1; i <= last; ++i) {
            relaunch();
            if (reviewShown()) asked.append(i);
        }
        return asked;
    }
};

TEST_F(ReviewTest, AsksOnEveryFourthLaunchUntilAnswered)
{
    // Closing the app without an answer just waits for the next multiple.
    EXPECT_EQ(launchesThatAsk(9), (QList<int>{4, 8}));
    EXPECT_EQ(settings.getInt(Review::key), 9);
}

TEST_F(ReviewTest, IntervalSetting)
{
    const struct {
        int every;
        QList<int> asked;
    } cases[] = {{1, {1, 2, 3}}, {0, {}}, {3, {3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.every);
        settings = {};
        AppConfig::get().reviewLaunchCount = c.every;
        EXPECT_EQ(launchesThatAsk(3), c.asked);
    }
}

TEST_F(ReviewTest, AReviewLaunchShowsNoHouseAdAndLeavesItsCountAlone)
{
    settings.setInt(Review::key, 3);
    settings.setInt(HttpClient::HouseAd_LaunchAppCountKey, 7);
    relaunch();
    EXPECT_TRUE(reviewShown());
    EXPECT_FALSE(houseAdShown());
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_EQ(settings.getInt(HttpClient::HouseAd_LaunchAppCountKey), 7);
    // Nothing of the house ad is wired on that launch.
    EXPECT_FALSE(engine::isActiveSelf(houseAd()._debugRemoteText));
}

TEST_F(ReviewTest, EachAnswerEndsTheRequestForGood)
{
    const AppConfig& config = AppConfig::get();
    const struct {
        const char* name;
        QAbstractButton* (AndroidReviewDialogView::*button)() const;
        QStringList opened;
    } cases[] = {
        {"feedback", &AndroidReviewDialogView::RequestButton, {config.feedbackFormUrl}},
        {"store", &AndroidReviewDialogView::ReviewButton, {config.androidStoreUrl}},
        {"decline", &AndroidReviewDialogView::NotReviewButton, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings = {};
        settings.setInt(Review::key, 3);
        browser.opened.clear();
        relaunch();
        ASSERT_TRUE(reviewShown());
        (reviewView()->*c.button)()->click();
        EXPECT_EQ(browser.opened, c.opened);
        EXPECT_FALSE(reviewShown());
        EXPECT_EQ(settings.getInt(Review::ReviewCompletedKey), 1);
        // Launches 5 to 12: never again, and the house ad has its turn each time.
        EXPECT_EQ(launchesThatAsk(8), QList<int>{});
        EXPECT_EQ(settings.getInt(HttpClient::HouseAd_LaunchAppCountKey), 8);
    }
}

TEST_F(ReviewTest, AStoredZeroCountsAsNotDone)
{
    settings.setInt(Review::key, 3);
    settings.setInt(Review::ReviewCompletedKey, 0);
    relaunch();
    EXPECT_TRUE(reviewShown());
}

TEST_F(HouseAdTest, PrivacyPolicyButtonOpensThePageOncePerPress)
{
    launch();
    auto* button = root()->findChild<PrivacyPolicyButton*>();
    ASSERT_NE(button, nullptr);
    auto* privacy = qobject_cast<QAbstractButton*>(button->object());
    privacy->click();
    privacy->click();
    EXPECT_EQ(browser.opened, (QStringList{AppConfig::get().privacyPolicyUrl, AppConfig::get().privacyPolicyUrl}));
}

TEST_F(HouseAdTest, SharePictureSavesTheScreenAndEndsOneSecondLater)
{
    launch();
    SocialConnectorHelper* share = SocialConnectorHelper::Instance();
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->imagePath(), dataDir.path() + QStringLiteral("/image.png"));
    engine::RoutineRef first = share->SharePicture();
    frames(30, 0.01); // 0.3 s
    engine::RoutineRef second = share->SharePicture();
    EXPECT_TRUE(QImage(share->imagePath()).size() == screen.size());
    frames(69, 0.01);
    EXPECT_FALSE(first.done());
    frames(2, 0.01); // 1.01 s after the first
    EXPECT_TRUE(first.done());
    EXPECT_FALSE(second.done());
    frames(30, 0.01);
    EXPECT_TRUE(second.done());
}

// Both launch counts read junk and negatives as none and stop at the largest integer
// instead of turning negative.
TEST_F(ReviewTest, LaunchCountsStayInRange)
{
    const struct {
        const char* stored;
        int after;
    } cases[] = {{"2147483647", 2147483647}, {"-8", 1}, {"junk", 1}, {"99999999999", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        settings = {};
        settings.setString(Review::key, QString::fromLatin1(c.stored));
        settings.setString(HttpClient::HouseAd_LaunchAppCountKey, QString::fromLatin1(c.stored));
        relaunch();
        EXPECT_EQ(settings.getInt(Review::key), c.after);
        EXPECT_EQ(settings.getInt(HttpClient::HouseAd_LaunchAppCountKey), c.after);
    }
}
