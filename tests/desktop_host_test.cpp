#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "platform/desktop/DesktopHost.h"

// The window is phone-shaped, and minimising it pauses the game until it comes back.
TEST(DesktopHostTest, PortraitWindowAndMinimisePausesTheGame)
{
    QTemporaryDir dir;
    LaunchOptions options;
    options.dataDir = dir.path();
    options.recordBrowser = true;
    platform::DesktopHost host(options);
    ASSERT_TRUE(host.start());
    EXPECT_EQ(host.window().size(), QSize(540, 960));
    auto& engine = host.run().engine();
    EXPECT_EQ(engine.currentSceneName(), "GameScene"); // the first picture is the game's, not the boot scene
    EXPECT_FALSE(engine.isPaused());

    host.window().setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(engine.isPaused());
    host.window().setWindowState(Qt::WindowNoState);
    EXPECT_FALSE(engine.isPaused());
}
