// The game on a Wayland compositor, as a Wayland desktop or a Linux phone runs it: weston's
// headless backend on a socket of its own, the game on Qt's Wayland platform. The title is
// on the compositor's own screenshot, and a whole round plays through the window's input.
// Skipped with a message where weston or Qt's Wayland platform is not installed.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

#include "DriveClient.h"

namespace {

// A weston of this test's own, stopped with it.
class Weston {
public:
    // Empty when it runs; else why it does not.
    QString start()
    {
        for (const char* tool : {"weston", "weston-screenshooter"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                return QStringLiteral("%1 is not installed (scripts/setup.sh installs weston)").arg(QLatin1String(tool));
        const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
        if (!QFile::exists(plugins + QStringLiteral("/platforms/libqwayland-generic.so")))
            return QStringLiteral("Qt's Wayland platform is not installed (scripts/setup.sh installs qt6-wayland)");
        socket_ = QStringLiteral("oddword-test-%1").arg(QCoreApplication::applicationPid());
        process_.setProcessEnvironment(environment());
        process_.setProcessChannelMode(QProcess::MergedChannels);
        // --debug lets weston-screenshooter take its picture; no idle time: the screen
        // never blanks under a slow test.
        process_.start(QStringLiteral("weston"), {"--backend=headless-backend.so", "--use-pixman", "--socket=" + socket_, "--width=720",
                                                  "--height=1100", "--idle-time=0", "--debug"});
        if (!process_.waitForStarted(10000)) return QStringLiteral("weston does not start: ") + process_.errorString();
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(runtime_.filePath(socket_))) {
            if (process_.state() != QProcess::Running || waited.elapsed() > 20000)
                return QStringLiteral("weston did not open its socket: ") + QString::fromLocal8Bit(process_.readAll()).right(400);
            QThread::msleep(50);
        }
        return {};
    }

    ~Weston()
    {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // For a client of this weston: its socket, the runtime folder, Qt's Wayland platform.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("ODDWORD_AUDIO_DEVICE"), QStringLiteral("null"));
        return env;
    }

    // The compositor's picture of its whole screen.
    QImage screenshot()
    {
        QTemporaryDir into;
        QProcess shooter;
        shooter.setProcessEnvironment(environment());
        shooter.setWorkingDirectory(into.path());
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        if (!shooter.waitForFinished(20000) || shooter.exitCode() != 0) {
            ADD_FAILURE() << "weston-screenshooter: " << shooter.readAllStandardError().toStdString();
            return {};
        }
        const QStringList shots = QDir(into.path()).entryList({QStringLiteral("*.png")});
        if (shots.isEmpty()) return {};
        return QImage(into.filePath(shots.front()));
    }

private:
    QTemporaryDir runtime_; // made 0700, as Wayland wants it
    QString socket_;
    QProcess process_;
};

bool near(QRgb pixel, QRgb colour, int tolerance)
{
    return std::abs(qRed(pixel) - qRed(colour)) <= tolerance && std::abs(qGreen(pixel) - qGreen(colour)) <= tolerance &&
           std::abs(qBlue(pixel) - qBlue(colour)) <= tolerance;
}

// The title's start button on a screenshot: the rows where its warm colour runs across
// most of a window. Invalid when there is none.
QRect startButtonIn(const QImage& shot)
{
    QRect button;
    for (int y = 0; y < shot.height(); ++y) {
        int left = -1, right = -1, count = 0;
        for (int x = 0; x < shot.width(); ++x)
            if (near(shot.pixel(x, y), qRgb(0xff, 0x7a, 0x59), 24)) {
                if (left < 0) left = x;
                right = x;
                ++count;
            }
        if (count >= 300) button |= QRect(left, y, right - left + 1, 1);
    }
    return button;
}

} // namespace

// The program itself on Wayland: its first picture is the title screen, whose start button
// (a wide warm bar) and light lettering over the night sky are on the compositor's screen.
TEST(Wayland, TheGameShowsItsTitle)
{
    Weston weston;
    if (const QString why = weston.start(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    QTemporaryDir data;
    QProcess game;
    QProcessEnvironment env = weston.environment();
    env.insert(QStringLiteral("ODDWORD_REPORT_FIRST_PAINT"), QStringLiteral("1"));
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(ODDWORD_GAME), {QStringLiteral("--data-dir"), data.path(), QStringLiteral("--houseads"), QStringLiteral("off")});
    ASSERT_TRUE(game.waitForStarted(10000));
    QByteArray out;
    QElapsedTimer waited;
    waited.start();
    while (!out.contains("first-paint") && game.state() == QProcess::Running && waited.elapsed() < 30000) {
        game.waitForReadyRead(200);
        out += game.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains("first-paint")) << game.readAllStandardError().toStdString();
    QThread::msleep(500); // the compositor shows the frame it was given

    const QImage shot = weston.screenshot().convertToFormat(QImage::Format_RGB32);
    game.terminate();
    game.waitForFinished(10000);
    ASSERT_FALSE(shot.isNull());
    const QRect button = startButtonIn(shot);
    ASSERT_TRUE(button.isValid()) << "no start button on the screen";
    EXPECT_GE(button.height(), 30);
    EXPECT_GT(button.width(), button.height() * 4) << "a wide bar";
    int light = 0;
    for (int y = 0; y < button.top(); ++y)
        for (int x = button.left(); x <= button.right(); ++x) light += near(shot.pixel(x, y), qRgb(0xff, 0xf8, 0xec), 16);
    EXPECT_GT(light, 2000) << "the name's letters above it";
    if (HasFailure()) shot.save(QStringLiteral("wayland-title-failed.png"));
}

// A whole round through the window's input on Wayland: the test driver's window on the
// compositor, every control touched where it is drawn, 見る held as a finger holds it.
TEST(Wayland, ARoundPlaysThroughTheWindow)
{
    Weston weston;
    if (const QString why = weston.start(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    QStringList wrapper{QStringLiteral("env"), QStringLiteral("-u"), QStringLiteral("DISPLAY")};
    const QProcessEnvironment env = weston.environment();
    for (const char* name : {"XDG_RUNTIME_DIR", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        wrapper.append(QLatin1String(name) + QLatin1Char('=') + env.value(QLatin1String(name)));
    DriveClient game({}, wrapper);
    const bool touch = game.ok(QStringLiteral("help")).split(QLatin1Char(' ')).contains(QStringLiteral("touchhold"));
    const auto press = [&](const QString& control, bool hold = false) {
        game.ok(QStringLiteral("frames 30")); // what has just appeared takes input from now
        const QStringList r = game.ok(QStringLiteral("geometry ") + control).split(QLatin1Char(' '));
        ASSERT_EQ(r.size(), 4) << control.toStdString();
        const int x = r[0].toInt() + r[2].toInt() / 2;
        const int y = r[1].toInt() + r[3].toInt() / 2;
        if (!touch)
            game.ok((hold ? QStringLiteral("hold %1 %2 1") : QStringLiteral("click %1 %2")).arg(x).arg(y));
        else if (hold)
            game.ok(QStringLiteral("touchhold %1 %2 1").arg(x).arg(y));
        else
            game.ok(QStringLiteral("touch %1 %2").arg(x).arg(y));
        game.ok(QStringLiteral("frames 2"));
    };
    // The driver's window is on the compositor's screen, not somewhere offscreen.
    game.ok(QStringLiteral("frames 60")); // past the scene's fade-in
    QThread::msleep(500);                  // its picture reaches the compositor
    EXPECT_TRUE(startButtonIn(weston.screenshot().convertToFormat(QImage::Format_RGB32)).isValid());
    if (!touch) std::fprintf(stderr, "the driver has no touch commands yet: the round is played by clicks\n");

    press(QStringLiteral("Title.StartButton"));
    ASSERT_EQ(game.ok(QStringLiteral("screen")), QStringLiteral("GameSettings"));
    press(QStringLiteral("GameSettings.SettingCompleteButton"));
    ASSERT_EQ(game.ok(QStringLiteral("screen")), QStringLiteral("ShowTheme"));
    for (int player = 1; player <= 3; ++player) {
        SCOPED_TRACE(player);
        EXPECT_EQ(game.ok(QStringLiteral("visible ShowTheme.ThemeText")), QStringLiteral("false"));
        press(QStringLiteral("ShowTheme.ShowButton"), true);
        EXPECT_EQ(game.ok(QStringLiteral("visible ShowTheme.ThemeText")), QStringLiteral("true"));
        EXPECT_FALSE(game.ok(QStringLiteral("text ShowTheme.ThemeText")).isEmpty());
        press(QStringLiteral("ShowTheme.LearnButton"));
    }
    press(QStringLiteral("ShowTheme.GameStartButton"));
    ASSERT_EQ(game.ok(QStringLiteral("screen")), QStringLiteral("Talk"));
    press(QStringLiteral("Talk.StopButton"));
    press(QStringLiteral("Talk.TalkFinishButton"));
    ASSERT_EQ(game.ok(QStringLiteral("screen")), QStringLiteral("SelectWolf"));
    press(QStringLiteral("SelectWolf.OKButton"));
    ASSERT_EQ(game.ok(QStringLiteral("screen")), QStringLiteral("Result"));
    EXPECT_EQ(game.ok(QStringLiteral("rows Result")).split(QStringLiteral(" | ")).size(), 3);
}
