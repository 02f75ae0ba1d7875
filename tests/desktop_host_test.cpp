#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

#include "engine/Engine.h"
#include "engine/SettleGuard.h"
#include "engine/View.h"
#include "app/AppConfig.h"
#include "platform/desktop/DesktopBrowser.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/common/InstanceLock.h"
#include "platform/desktop/PageView.h"
#include "platform/desktop/RaiseChannel.h"
#include "platform/desktop/WindowPlace.h"
#include "screens/ui/Button.h"
#include "screens/ui/ModalLayer.h"
#include "screens/ui/Style.h"

// Keys as the window system delivers them (shortcuts included), as QTest sends them.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString& text,
                                    bool autorep, ushort count);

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

namespace {
// Real time passes until what has just appeared takes keys (the settle guard's time).
void settle()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < (engine::SettleGuard::kSettleSeconds + 0.1) * 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void pressKey(QWidget& window, int key)
{
    qt_handleKeyEvent(window.windowHandle(), QEvent::KeyPress, key, Qt::NoModifier, {}, false, 1);
    qt_handleKeyEvent(window.windowHandle(), QEvent::KeyRelease, key, Qt::NoModifier, {}, false, 1);
    QCoreApplication::processEvents();
}
} // namespace

// The first window is as large a portrait as the screen's free area lets it be with a title
// bar, at 9:16, the game's own size at most and never below the smallest.
TEST(WindowPlaceTest, PortraitSizeFitsTheScreen)
{
    const struct {
        QSize available, window;
    } cases[] = {
        {{1920, 1040}, {540, 960}}, // a full HD desktop with its panel
        {{2560, 1400}, {540, 960}}, // larger screens keep the game's own size
        {{1366, 728}, {378, 672}},  // a laptop's 768 rows less the panel
        {{1280, 800}, {423, 752}},
        {{960, 540}, {360, 640}},   // density 2 on 1080 rows: nothing smaller holds
        {{500, 1400}, {477, 848}},  // a narrow screen: the width decides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.available.width() << "x" << c.available.height());
        const QSize size = platform::portraitWindowSize(c.available);
        EXPECT_EQ(size, c.window);
        EXPECT_EQ(size.width() * 16, size.height() * 9);
    }
}

// The window is phone-shaped with a smallest size, and minimising it pauses the game until it comes back.
TEST_F(DesktopHostTest, PortraitWindowAndMinimisePausesTheGame)
{
    platform::DesktopHost& host = start();
    // Qt's offscreen screen is 800x600: smaller than the smallest window.
    EXPECT_EQ(host.window().size(), platform::portraitWindowSize(host.window().screen()->availableGeometry().size()));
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

// F11 toggles full screen; Escape leaves it, but only what no control on the screen takes
// (a dialog's Escape is its cancel), and it does nothing in a window.
TEST_F(DesktopHostTest, F11TogglesFullScreenAndEscapeLeavesIt)
{
    platform::DesktopHost& host = start();
    QWidget& window = host.window();
    window.activateWindow();
    // The settings screen is built ahead in the first idle frames, and its rules panel,
    // laid out open, closes in a later one: what it uncovers then takes no keys for the
    // settle time. On a slow machine (an emulator) that comes well after the start, so the
    // keys wait for the panel to come and go.
    QObject* scene = host.run().engine().sceneRoot();
    const auto rulesClosed = [scene] {
        auto* rules = scene->findChild<QWidget*>("Help");
        return rules && !rules->isVisible();
    };
    QElapsedTimer waited;
    waited.start();
    while (!rulesClosed() && waited.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(rulesClosed());
    settle();
    pressKey(window, Qt::Key_Escape);
    EXPECT_FALSE(window.isFullScreen());
    pressKey(window, Qt::Key_F11);
    EXPECT_TRUE(window.isFullScreen());
    pressKey(window, Qt::Key_F11);
    EXPECT_FALSE(window.isFullScreen());
    pressKey(window, Qt::Key_F11);
    pressKey(window, Qt::Key_Escape);
    EXPECT_FALSE(window.isFullScreen());

    // A dialog open: its Escape closes it, and the window stays full screen.
    pressKey(window, Qt::Key_F11);
    auto* layer = new ui::ModalLayer(&window);
    bool cancelled = false;
    auto* cancel = ui::button(layer, QStringLiteral("いいえ"));
    QObject::connect(cancel, &QPushButton::clicked, [&] { cancelled = true; });
    layer->setCancelButton(cancel);
    layer->setGeometry(window.rect());
    layer->show();
    settle();
    pressKey(window, Qt::Key_Escape);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(window.isFullScreen());
    delete layer;
}

// Where the player left the window is where the next launch opens it; a size that no
// longer fits the screen gives way to the portrait size for it.
TEST_F(DesktopHostTest, TheWindowPlaceIsRemembered)
{
    const QString file = dir.filePath(QStringLiteral("window.ini"));
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    {
        QSettings saved(file, QSettings::IniFormat);
        saved.setValue("window/size", QSize(400, screen.height())); // left on a taller screen
    }
    start();
    EXPECT_EQ(launch->window().size(), platform::portraitWindowSize(screen));
    launch->window().move(30, 20);
    launch->window().resize(380, 660);
    launch.reset();
    {
        QSettings saved(file, QSettings::IniFormat);
        EXPECT_EQ(saved.value("window/size").toSize(), QSize(380, 660));
        EXPECT_EQ(saved.value("window/position").toPoint(), QPoint(30, 20));
        EXPECT_FALSE(saved.value("window/maximized").toBool());
    }
    start();
    EXPECT_EQ(launch->window().size(), QSize(380, 660));
    EXPECT_EQ(launch->window().pos(), QPoint(30, 20));
}

// A FIFO left where the window's place is kept is neither read (the start would wait for a
// writer for good) nor replaced: the window opens at the portrait size for the screen.
TEST_F(DesktopHostTest, AWindowPlaceThatIsNoRegularFileIsLeftAlone)
{
    const QString file = dir.filePath(QStringLiteral("window.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    start();
    EXPECT_EQ(launch->window().size(), platform::portraitWindowSize(QGuiApplication::primaryScreen()->availableGeometry().size()));
    launch.reset();
    EXPECT_FALSE(QFileInfo(file).isFile()) << "the FIFO was replaced";
    EXPECT_TRUE(QFileInfo::exists(file));
}

// A second launch on the data folder finds the running one through the socket beside the
// lock: that one comes to the front (un-minimised) and answers. Without a listener there
// is no answer, and a crashed launch's socket file does not stand in the way of the next.
TEST_F(DesktopHostTest, ASecondLaunchRaisesTheRunningOne)
{
    EXPECT_FALSE(platform::askRunningLaunchToRaise(dir.path(), 500)) << "nothing runs yet";
    platform::DesktopHost& host = start();
    ASSERT_TRUE(host.answersSecondLaunch());
    host.window().setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(host.run().engine().isPaused());

    // The asking end blocks, as a second program would: it runs in a process of its own.
    bool answered = false;
    QProcess second;
    second.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    second.start(QStringLiteral(ODDWORD_PROGRAM), {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--houseads"), QStringLiteral("off")});
    QElapsedTimer waited;
    waited.start();
    while (second.state() != QProcess::NotRunning && waited.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        second.waitForFinished(20);
    }
    answered = second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0;
    EXPECT_TRUE(answered);
    const QString said = QString::fromUtf8(second.readAllStandardError());
    EXPECT_FALSE(said.contains(QLatin1String("oddword:"))) << "quietly: " << said.toStdString();
    EXPECT_FALSE(host.window().windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(host.run().engine().isPaused());

    launch.reset();
    EXPECT_FALSE(platform::askRunningLaunchToRaise(dir.path(), 500));
    QFile left(platform::RaiseListener::socketPath(dir.path())); // what a crashed launch leaves
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    start();
    EXPECT_TRUE(launch->answersSecondLaunch());
}

// Where no browser opens an address, the shipped help page and privacy policy come up
// inside the game, scrollable, over everything, until their close button; another address
// is shown so it can be typed elsewhere.
TEST_F(DesktopHostTest, WithoutABrowserTheShippedPageShowsInTheGame)
{
    platform::DesktopHost& host = start();
    QStringList asked;
    platform::DesktopBrowser browser(&host.window(), [&](const QUrl& url) {
        asked.append(url.toString());
        return false;
    });
    const AppConfig defaults;
    for (const auto& [url, heading] : {std::pair{defaults.helpUrl, QStringLiteral("あそびかた")},
                                      std::pair{defaults.privacyPolicyUrl, QStringLiteral("プライバシーポリシー")}}) {
        SCOPED_TRACE(url.toStdString());
        browser.openUrl(url);
        platform::PageView* page = browser.shownPage();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(page->geometry(), host.window().rect());
        EXPECT_TRUE(page->text()->toPlainText().startsWith(heading)) << page->text()->toPlainText().left(40).toStdString();
        EXPECT_GT(page->text()->verticalScrollBar()->maximum(), 0) << "longer than the window: it scrolls";
        page->closeButton()->click();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(browser.shownPage(), nullptr);
    }
    EXPECT_EQ(asked, (QStringList{defaults.helpUrl, defaults.privacyPolicyUrl})) << "the browser is asked first, once each";

    browser.openUrl(QStringLiteral("https://store.example/app"));
    ASSERT_NE(browser.shownPage(), nullptr);
    EXPECT_TRUE(browser.shownPage()->text()->toPlainText().contains(QStringLiteral("https://store.example/app")));

    // A browser that opens it: nothing in the game.
    platform::DesktopBrowser opening(&host.window(), [](const QUrl&) { return true; });
    opening.openUrl(defaults.helpUrl);
    EXPECT_EQ(opening.shownPage(), nullptr);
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
