// Saves that do not reach the disk, played through the test driver: the player is told, no
// screen claims the reward, and a relaunch (which reads the settings file anew) shows what
// the disk really holds. Also: one launch at a time on a data folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <csignal>
#include <unistd.h>

#include "DriveClient.h"

#ifndef ODDWORD_PROGRAM
#error "the test needs the path of the game program"
#endif

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

bool isRoot() { return geteuid() == 0; }

// Makes a file or folder read-only for this process, or says why it cannot. Root writes
// through permissions, so for root it is the immutable attribute.
QString makeReadOnly(const QString& path)
{
    if (isRoot()) {
        QProcess chattr;
        chattr.start(QStringLiteral("chattr"), {QStringLiteral("+i"), path});
        if (!chattr.waitForFinished(10000) || chattr.exitStatus() != QProcess::NormalExit || chattr.exitCode() != 0)
            return QStringLiteral("running as root and chattr +i is not available here");
        return {};
    }
    QFile::setPermissions(path, QFile::permissions(path) & ~(QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther | QFile::WriteUser));
    return {};
}

void undoReadOnly(const QString& path)
{
    if (isRoot())
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
    else
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::WriteUser);
}

// A command that mounts a small tmpfs over the data folder in a mount namespace of the
// driver's own (gone when it ends), or nothing where no such mount can be made.
QStringList tmpfsWrapper(const QString& dir)
{
    const QString script = QStringLiteral("mount -t tmpfs -o size=256k tmpfs \"$0\" && exec \"$@\"");
    for (const QString& flags : {QStringLiteral("-m"), QStringLiteral("-rm")}) {
        if (flags == QLatin1String("-m") && !isRoot()) continue;
        QProcess probe;
        probe.start(QStringLiteral("unshare"), {flags, QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                                                QStringLiteral("mount -t tmpfs -o size=64k tmpfs \"$0\""), dir});
        if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return {QStringLiteral("unshare"), flags, QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), script, dir};
    }
    return {};
}

// Fills the driver's tmpfs (seen through its own root) until nothing more fits.
QString fillDisk(const DriveClient& game, const QString& dir)
{
    QFile filler(QStringLiteral("/proc/%1/root%2/filler").arg(game.processId()).arg(dir));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return QStringLiteral("cannot reach the driver's tmpfs");
    const QByteArray chunk(16 * 1024, 'x');
    for (int i = 0; i < 4096; ++i)
        if (filler.write(chunk) != chunk.size()) return {};
    return QStringLiteral("the data folder never filled up: it is no small tmpfs");
}

struct Failure {
    const char* name;
    bool tmpfs;
    // Puts the fault in place once the game runs; returns why it cannot, if it cannot.
    std::function<QString(const QString& dir, const DriveClient& game)> make;
    std::function<void(const QString& dir)> undo;
};

const Failure kFailures[] = {
    {"a folder where the settings file is", false,
     [](const QString& dir, const DriveClient&) {
         QFile::remove(dir + "/settings.ini");
         return QDir().mkpath(dir + "/settings.ini") ? QString() : q("cannot make the folder");
     },
     [](const QString&) {}},
    {"a folder where its lock file goes", false,
     [](const QString& dir, const DriveClient&) { return QDir().mkpath(dir + "/settings.ini.lock") ? QString() : q("cannot make the folder"); },
     [](const QString&) {}},
    {"a read-only data folder", false, [](const QString& dir, const DriveClient&) { return makeReadOnly(dir); },
     [](const QString& dir) { undoReadOnly(dir); }},
    {"a read-only settings file", false, [](const QString& dir, const DriveClient&) { return makeReadOnly(dir + "/settings.ini"); },
     [](const QString& dir) { undoReadOnly(dir + "/settings.ini"); }},
    {"a full disk", true, [](const QString& dir, const DriveClient& game) { return fillDisk(game, dir); }, [](const QString&) {}},
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

class SaveFailureTest : public ::testing::TestWithParam<Failure> {
protected:
    void TearDown() override { GetParam().undo(dir.path()); }
    QTemporaryDir dir;
};

// Past the save-failure dialog, which says so.
void dismissSaveError(DriveClient& game)
{
    EXPECT_EQ(game.ok("screen"), q("Title SaveErrorDialog"));
    EXPECT_EQ(game.ok("text SaveErrorDialog.OKButton"), q("OK"));
    game.ok("tap SaveErrorDialog.OKButton");
    EXPECT_EQ(game.ok("screen"), q("Title"));
}

} // namespace

TEST_P(SaveFailureTest, ARewardThatCouldNotBeSavedIsNeverShownAsSaved)
{
    const Failure& failure = GetParam();
    QStringList wrapper;
    if (failure.tmpfs) {
        wrapper = tmpfsWrapper(dir.path());
        if (wrapper.isEmpty()) GTEST_SKIP() << "no tmpfs can be mounted here for " << failure.name;
    }
    DriveClient game({"--data-dir", dir.path()}, wrapper);
    game.ok("frames 3");
    ASSERT_EQ(game.ok("screen"), q("Title")) << "the start-up saves still worked";
    if (const QString why = failure.make(dir.path(), game); !why.isEmpty()) GTEST_SKIP() << why.toStdString();

    // The unlock: the video is watched to its end, the save fails.
    game.ok("tap Title.AddQuestionButton");
    EXPECT_EQ(game.ok("text AddQuestion.QuestionNum"), q("888"));
    game.ok("tap AddQuestion.YesButton");
    game.ok("ad reward");
    game.ok("ad close");
    game.ok("frames 1 0");
    dismissSaveError(game);

    // The ad-free day: the same.
    game.ok("frames 3"); // the next video loads
    game.ok("tap Title.DeleteAdButton");
    game.ok("tap DeleteAd.YesButton");
    game.ok("ad reward");
    game.ok("ad close");
    game.ok("frames 1 0");
    dismissSaveError(game);

    // A new launch shows what the disk holds (and its own launch count cannot be saved).
    EXPECT_EQ(game.ok("restart", 30000), QString());
    dismissSaveError(game);
    game.ok("tap Title.AddQuestionButton");
    EXPECT_EQ(game.ok("text AddQuestion.QuestionNum"), q("888"));
    game.ok("tap AddQuestion.NoButton");
    game.ok("tap Title.DeleteAdButton");
    EXPECT_EQ(game.ok("visible DeleteAd.ExpirationDateText"), q("false"));
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFailureTest, ::testing::ValuesIn(kFailures), [](const auto& info) {
    QString name = QString::fromUtf8(info.param.name);
    name.replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char('-'));
    return name.toStdString();
});

TEST(DriveStorage, ASecondLaunchOnTheSameDataFolderSaysTheGameIsRunningAndEnds)
{
    QTemporaryDir dir;
    DriveClient first({"--data-dir", dir.path()});
    first.ok("frames 1");

    QProcess program;
    program.start(QStringLiteral(ODDWORD_PROGRAM), {QStringLiteral("--data-dir"), dir.path()});
    ASSERT_TRUE(program.waitForFinished(30000)) << "the second launch did not end";
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(program.readAllStandardError()).contains(q("Oddword はすでに起動しています。")));

    DriveClient second({"--data-dir", dir.path()});
    EXPECT_TRUE(second.send("screen").startsWith("error driver: exited"));

    // The first goes on; once it has ended, the folder is free for the next launch.
    first.ok("tap Title.StartButton");
    first.close();
    DriveClient third({"--data-dir", dir.path()});
    EXPECT_EQ(third.ok("screen"), q("Title"));
}

// A launch that dies without letting go of its data folder (a crash, a kill) does not keep
// the next one out.
TEST(DriveStorage, ALaunchThatWasKilledLeavesTheDataFolderFree)
{
    QTemporaryDir dir;
    DriveClient crashed({"--data-dir", dir.path()});
    crashed.ok("frames 1");
    // A driver that never started has no id: kill(0) would end this test's whole group.
    ASSERT_GT(crashed.processId(), 0);
    ASSERT_EQ(::kill(pid_t(crashed.processId()), SIGKILL), 0);
    EXPECT_TRUE(crashed.send("screen").startsWith("error driver: exited"));

    DriveClient next({"--data-dir", dir.path()});
    EXPECT_EQ(next.ok("screen"), q("Title"));
}
