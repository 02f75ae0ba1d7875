#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "engine/Engine.h"
#include "engine/View.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/common/InstanceLock.h"

namespace {
// The desktop program's host on a data folder of its own.
struct DesktopHostTest : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<platform::DesktopHost> launch;
    platform::DesktopHost& start()
    {
        platform::DesktopServices::Options options;
        options.dataDir = dir.path();
        launch = std::make_unique<platform::DesktopHost>(options);
        EXPECT_TRUE(launch->start());
        return *launch;
    }
};
} // namespace

// The window is phone-shaped with a smallest size, and minimising it pauses the game until it comes back.
TEST_F(DesktopHostTest, PortraitWindowAndMinimisePausesTheGame)
{
    platform::DesktopHost& host = start();
    EXPECT_EQ(host.window().size(), QSize(540, 960));
    // No smaller than the smallest phone every screen is laid out for.
    host.window().resize(320, 480);
    EXPECT_EQ(host.window().size(), QSize(360, 640));
    host.window().resize(540, 960);
    auto& engine = host.run().engine();
    EXPECT_EQ(engine.currentSceneName(), "GameScene"); // the first picture is the game's, not the boot scene
    EXPECT_FALSE(engine.isPaused());

    host.window().setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(engine.isPaused());
    host.window().setWindowState(Qt::WindowNoState);
    EXPECT_FALSE(engine.isPaused());
}

// Screens are built ahead only once the first picture is on the screen, then in the still
// frames that follow, one piece at a time, without showing them.
TEST_F(DesktopHostTest, ScreensAreBuiltAheadAfterTheFirstPicture)
{
    platform::DesktopHost& host = start();
    auto& engine = host.run().engine();
    auto* settings = engine.sceneRoot()->findChild<QWidget*>("GameSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(engine.buildsAheadWhenIdle()) << "not before the first picture";
    EXPECT_EQ(engine::getComponent<engine::View>(settings), nullptr);
    QElapsedTimer waited;
    waited.start();
    while (!engine::getComponent<engine::View>(settings) && waited.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(engine.buildsAheadWhenIdle());
    EXPECT_NE(engine::getComponent<engine::View>(settings), nullptr);
    EXPECT_FALSE(settings->isVisible());
}

// One launch at a time on a data folder, in this process as in any other; the folder is
// free again as soon as the launch holding it lets go.
TEST_F(DesktopHostTest, TheDataFolderIsHeldByOneLaunchAtATime)
{
    QTemporaryDir dir;
    {
        platform::InstanceLock first(dir.path());
        EXPECT_TRUE(first.isHeld());
        EXPECT_THROW(platform::InstanceLock second(dir.path()), platform::AlreadyRunningError);
        QTemporaryDir other;
        EXPECT_TRUE(platform::InstanceLock(other.path()).isHeld()) << "another folder is another launch's";
    }
    EXPECT_TRUE(platform::InstanceLock(dir.path()).isHeld());
}

// The warm-up that main starts before the application object ends however start-up goes:
// told the application is there or not, waited for or only destroyed (a launch that
// leaves early never tells it). A thread left waiting would hang the program's exit.
TEST(StartUpWarmUpTest, EndsWhetherOrNotTheApplicationWasAnnounced)
{
    for (const bool announced : {false, true})
        for (const bool waited : {false, true}) {
            auto warmUp = std::make_unique<platform::StartUpWarmUp>(QString());
            if (announced) warmUp->applicationReady();
            if (waited) warmUp->waitForFonts();
            warmUp.reset();
        }
    SUCCEED();
}
