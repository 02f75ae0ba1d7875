// The game as the desktop program runs it: every screen but the title is built the first
// time it is shown, or ahead of that in the still frames after the first picture. A round
// played either way works as one played on a fully built scene.
#include <QAbstractButton>

#include "TestRun.h"
#include "engine/View.h"
#include "services/Audio.h"
#include "services/doubles/SilentAudio.h"
#include "platform/headless/HeadlessHost.h"

namespace {
// Built on their first showing, or ahead of it in the still frames before (as the program
// does once its first picture is up).
class LazyScreensTest : public GameSceneTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        GameSceneTest::SetUp();
        launch(false);
    }
    QString started() { return dynamic_cast<platform::SilentAudio*>(run->services().audio)->takeStarted().join(" | "); }
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Building, LazyScreensTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Ahead" : "OnFirstShowing"; });

TEST_P(LazyScreensTest, ScreensAreBuiltOnFirstShowingOrAheadAndPlayARound)
{
    if (GetParam()) {
        e().buildAheadWhenIdle(true);
        frames(60);
        EXPECT_NE(engine::getComponent<engine::View>(panel("GameSettings")), nullptr) << "built in the still frames";
        EXPECT_NE(engine::getComponent<engine::View>(panel("Result")), nullptr);
        EXPECT_EQ(screens(), QStringList{"Title"});
    } else {
        EXPECT_EQ(engine::getComponent<engine::View>(panel("GameSettings")), nullptr) << "not built before it is shown";
    }
    started();
    tap("Title", "StartButton");
    EXPECT_EQ(started(), "se:decide | bgm:game") << "the button's effect still comes before what it does";
    EXPECT_EQ(screens(), QStringList{"GameSettings"});
    EXPECT_EQ(text("GameSettings", "PlayerNumText"), "3");
    tap("GameSettings", "PlayerNumPlusButton");
    EXPECT_EQ(started(), "se:tap");
    EXPECT_EQ(text("GameSettings", "PlayerNumText"), "4");

    tap("GameSettings", "SettingCompleteButton");
    for (int seat = 1; seat <= 4; ++seat) {
        EXPECT_TRUE(text("ShowTheme", "PlayerText").startsWith(QStringLiteral("プレイヤー%1").arg(seat)));
        tap("ShowTheme", "ShowButton");
        tap("ShowTheme", "LearnButton");
    }
    press("ShowTheme", "GameStartButton"); // no frame yet
    EXPECT_EQ(screens(), QStringList{"Talk"});
    EXPECT_EQ(text("Talk", "TimeText"), "3:00");
    frames(1);
    EXPECT_EQ(text("Talk", "TimeText"), "2:59");
    tap("Talk", "StopButton");
    tap("Talk", "TalkFinishButton");
    tap("SelectWolf", "OKButton");
    EXPECT_EQ(screens(), QStringList{"Result"});
    EXPECT_EQ(rows("Result").size(), 4);
}
