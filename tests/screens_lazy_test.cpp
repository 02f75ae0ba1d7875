// The game as the desktop program runs it: every screen but the title is built the first
// time it is shown. A round played that way works as one played on a fully built scene.
#include <QAbstractButton>

#include "TestRun.h"
#include "engine/View.h"
#include "platform/Audio.h"
#include "platform/doubles/SilentAudio.h"
#include "platform/headless/HeadlessHost.h"

namespace {
class LazyScreensTest : public GameSceneTest {
protected:
    void SetUp() override
    {
        GameSceneTest::SetUp();
        launch(false);
    }
    QString started() { return dynamic_cast<platform::SilentAudio*>(run->services().audio)->takeStarted().join(" | "); }
};
} // namespace

TEST_F(LazyScreensTest, ScreensAreBuiltOnFirstShowingAndPlayARound)
{
    EXPECT_EQ(engine::getComponent<engine::View>(panel("GameSettings")), nullptr) << "not built before it is shown";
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
