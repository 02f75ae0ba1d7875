// The settings store survives the app being killed at any moment while it saves: the next
// launch reads a complete store whose values all come from one save. An unreadable file
// reads as empty, so the game starts with its defaults.
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <signal.h>

#include "services/SettingsStore.h"
#include "platform/common/FileSettingsStore.h"

#ifndef ODDWORD_SETTINGS_WRITER
#error "the test needs the path of settings_writer"
#endif

namespace {

int killRounds()
{
    // The quick version runs inside ./test; the robustness command asks for more.
    const int n = qEnvironmentVariableIntValue("ODDWORD_DURABILITY_KILLS");
    return n > 0 ? n : 20;
}

} // namespace

TEST(DurabilityTest, KilledWhileSavingLeavesAllOldOrAllNewValues)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    const QDateTime base(QDate(2026, 1, 1), QTime(0, 0));
    int lastSeen = 0;
    for (int i = 0; i < killRounds(); ++i) {
        QProcess writer;
        writer.start(ODDWORD_SETTINGS_WRITER, {path});
        ASSERT_TRUE(writer.waitForStarted(5000));
        // "ready" comes once the writer's first save is on the disk; the kill comes at a
        // random moment of the saves that follow. The window is the same on a quick machine
        // and a loaded one: each round costs a start, a save and at most this.
        ASSERT_TRUE(writer.waitForReadyRead(10000)) << "writer did not start";
        QThread::usleep(QRandomGenerator::global()->bounded(0, 20000));
        ::kill(pid_t(writer.processId()), SIGKILL);
        writer.waitForFinished(5000);

        platform::FileSettingsStore store(path);
        const int round = store.getInt("addQuestionNum", 0);
        ASSERT_GT(round, lastSeen) << "a save was lost after kill " << i;
        EXPECT_EQ(store.getString("deleteAdTime"), base.addSecs(round).toString(Qt::ISODate)) << "kill " << i;
        EXPECT_EQ(store.getInt("LaunchCountForReview", -1), round) << "kill " << i;
        EXPECT_EQ(store.getInt("HouseAd_LaunchAppKey", -1), round) << "kill " << i;
        EXPECT_EQ(store.getString("HouseAd_BeforeDisplayTimerKey"), QString::number(round)) << "kill " << i;
        lastSeen = round;
    }
}

TEST(DurabilityTest, TruncatedOrGarbageFileReadsAsEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    static const char garbage[] = "\x00\xff\xfe garbage \x01\x02[[[=";
    const QByteArray cases[] = {
        QByteArray("[General]\naddQuestionNum=1"), // cut in the middle of a save
        QByteArray(garbage, sizeof garbage - 1),
        QByteArray("addQuestionNum=abc\ndeleteAdTime=\n"),
    };
    for (const QByteArray& content : cases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        platform::FileSettingsStore store(path);
        const int n = store.getInt("addQuestionNum", 0);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 1);
        EXPECT_EQ(store.getInt("LaunchCountForReview", 0), 0);
        store.setInt("LaunchCountForReview", 1); // and it can be written again
        store.save();
        platform::FileSettingsStore again(path);
        EXPECT_EQ(again.getInt("LaunchCountForReview", 0), 1);
    }
}

// Something appended to the file until it is larger than any settings file of ours: the
// values at its top are still read, a line cut by the reading limit is not read as a
// shorter value, and the next save keeps them.
TEST(DurabilityTest, AnOversizedFileKeepsTheValuesAtItsTop)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    QByteArray content("[General]\naddQuestionNum=5\ndeleteAdTime=\"2026-12-25T10:00:00.000+00:00\"\n");
    const QByteArray filler("junk=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n");
    const int lineStart = (1 << 20) - 24; // the reading limit falls after "...Review=123"
    while (content.size() + filler.size() < lineStart - 1) content += filler;
    content += QByteArray(lineStart - 1 - content.size(), ';') + '\n';
    content += "LaunchCountForReview=12345678\n";
    for (int i = 0; i < 20000; ++i) content += filler;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    platform::FileSettingsStore store(path);
    EXPECT_EQ(store.getInt("addQuestionNum", 0), 5);
    EXPECT_EQ(store.getString("deleteAdTime"), QString("2026-12-25T10:00:00.000+00:00"));
    EXPECT_FALSE(store.hasKey("LaunchCountForReview"));
    store.setInt("SoundMuted", 1);
    ASSERT_TRUE(store.save());
    platform::FileSettingsStore again(path);
    EXPECT_EQ(again.getInt("addQuestionNum", 0), 5);
    EXPECT_EQ(again.getInt("SoundMuted", 0), 1);
}
