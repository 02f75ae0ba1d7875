// The settings file: what it says it saved is on the disk, what QSettings wrote (earlier
// versions) reads back, what it writes QSettings reads, and counters raised by two
// processes in turn lose nothing.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "services/SettingsStore.h"
#include "platform/common/FileSettingsStore.h"
#include "services/doubles/MemorySettingsStore.h"

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// Texts that need quoting or escaping in an INI file.
const QString kAwkwardTexts[] = {
    q("12/24/2026 10:00:01 AM"),
    q("a, b; c = d"),
    q("  blanks at both ends  "),
    q("\"quoted\" and \\backslash\\"),
    q("@starts with an at"),
    q("@Invalid()"),
    q("line\nbreak\ttab\x01" "1ctrl"),
    q("2026/12/24 10時00分01秒"),
    q("24\u200f/12\u200f/2026 \u0645"),
    q("🐺"),
    QString(),
};

} // namespace

TEST(SettingsStoreTest, ReadsWhatQSettingsWroteAndWritesWhatItReads)
{
    QTemporaryDir dir;
    const QString theirs = dir.filePath("theirs.ini");
    {
        QSettings s(theirs, QSettings::IniFormat);
        s.setValue("addQuestionNum", 141);
        for (int i = 0; i < int(std::size(kAwkwardTexts)); ++i) s.setValue(QStringLiteral("text%1").arg(i), kAwkwardTexts[i]);
        s.sync();
        ASSERT_EQ(s.status(), QSettings::NoError);
    }
    platform::FileSettingsStore store(theirs);
    EXPECT_EQ(store.getInt("addQuestionNum"), 141);
    for (int i = 0; i < int(std::size(kAwkwardTexts)); ++i)
        EXPECT_EQ(store.getString(QStringLiteral("text%1").arg(i)), kAwkwardTexts[i]) << i;

    const QString ours = dir.filePath("ours.ini");
    {
        platform::FileSettingsStore writer(ours);
        writer.setInt("addQuestionNum", 141);
        for (int i = 0; i < int(std::size(kAwkwardTexts)); ++i) writer.setString(QStringLiteral("text%1").arg(i), kAwkwardTexts[i]);
        ASSERT_TRUE(writer.save());
    }
    QSettings reader(ours, QSettings::IniFormat);
    EXPECT_EQ(reader.value("addQuestionNum").toInt(), 141);
    for (int i = 0; i < int(std::size(kAwkwardTexts)); ++i)
        EXPECT_EQ(reader.value(QStringLiteral("text%1").arg(i)).toString(), kAwkwardTexts[i]) << i;
    EXPECT_EQ(platform::FileSettingsStore(ours).getString("text4"), kAwkwardTexts[4]);
}

// Whole numbers in the 32-bit range read as themselves; anything else as the fallback.
TEST(SettingsStoreTest, StoredNumbersOutsideTheRangeReadAsTheFallback)
{
    const struct {
        const char* stored;
        int read;
    } cases[] = {
        {"893", 893}, {" -5 ", -5}, {"2147483647", 2147483647}, {"-2147483648", -2147483648},
        {"2147483648", 7}, {"99999999999", 7}, {"-99999999999", 7}, {"12abc", 7}, {"1e3", 7}, {"0x10", 7}, {"", 7},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    for (const auto& c : cases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[General]\nn=") + c.stored + "\n");
        f.close();
        EXPECT_EQ(platform::FileSettingsStore(path).getInt("n", 7), c.read) << c.stored;
        platform::MemorySettingsStore memory;
        memory.setString("n", QString::fromLatin1(c.stored));
        EXPECT_EQ(memory.getInt("n", 7), c.read) << c.stored;
    }
}

// Counts start at 0, read junk and negatives as 0, and stop at the largest integer.
TEST(SettingsStoreTest, CountsRaiseFromWhatIsStoredAndNeverWrapAround)
{
    const struct {
        const char* stored; // null: missing
        int after;
    } cases[] = {{nullptr, 1}, {"5", 6}, {"-3", 1}, {"junk", 1}, {"2147483646", 2147483647}, {"2147483647", 2147483647}};
    for (const auto& c : cases) {
        platform::MemorySettingsStore store;
        if (c.stored) store.setString("LaunchCountForReview", QString::fromLatin1(c.stored));
        EXPECT_TRUE(store.incrementCount("LaunchCountForReview"));
        EXPECT_EQ(store.getCount("LaunchCountForReview"), c.after) << (c.stored ? c.stored : "missing");
    }

    // Two launches on one file (as two processes would be) raise it in turn: none is lost.
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    platform::FileSettingsStore first(path), second(path);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(first.incrementCount("HouseAd_LaunchAppKey"));
        ASSERT_TRUE(second.incrementCount("HouseAd_LaunchAppKey"));
    }
    EXPECT_EQ(platform::FileSettingsStore(path).getCount("HouseAd_LaunchAppKey"), 6);
    // And a save keeps the other's keys.
    first.setInt("addQuestionNum", 1);
    second.setString("deleteAdTime", "x");
    ASSERT_TRUE(first.save());
    ASSERT_TRUE(second.save());
    platform::FileSettingsStore merged(path);
    EXPECT_EQ(merged.getInt("addQuestionNum"), 1);
    EXPECT_EQ(merged.getString("deleteAdTime"), "x");
}

// A save that cannot reach the disk says so, keeps the value for this run, and the next save
// that can writes it. The lock is waited for a bounded time and a folder in its place fails
// at once.
TEST(SettingsStoreTest, FailedSavesSaySoAndTheNextGoodSaveCatchesUp)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    platform::FileSettingsStore store(path);
    int told = 0;
    store.onSaveFailed = [&told] { ++told; };

    for (const QString& inTheWay : {path, path + ".lock"}) {
        SCOPED_TRACE(inTheWay.toStdString());
        ASSERT_TRUE(QDir().mkpath(inTheWay));
        store.setInt("addQuestionNum", 1);
        EXPECT_FALSE(store.save());
        EXPECT_EQ(store.getInt("addQuestionNum"), 1); // still seen in this run
        ASSERT_TRUE(QDir(inTheWay).removeRecursively());
        EXPECT_TRUE(store.save());
        EXPECT_EQ(platform::FileSettingsStore(path).getInt("addQuestionNum"), 1);
        store.deleteKey("addQuestionNum");
        ASSERT_TRUE(store.save());
    }
    EXPECT_EQ(told, 2);
    EXPECT_EQ(store.failedSaves(), 2);

    // A lock held by a live process: the save gives up after a while instead of hanging.
    QLockFile held(path + ".lock");
    ASSERT_TRUE(held.tryLock(0));
    store.setInt("addQuestionNum", 2);
    EXPECT_FALSE(store.save());
    held.unlock();
    EXPECT_TRUE(store.save());
    EXPECT_EQ(platform::FileSettingsStore(path).getInt("addQuestionNum"), 2);

    // An empty lock file, as a process killed between making it and writing its holder
    // leaves it, holds nothing back once it is a moment old.
    QFile left(path + ".lock");
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    ASSERT_TRUE(left.setFileTime(QDateTime::currentDateTime().addSecs(-5), QFileDevice::FileModificationTime));
    left.close();
    store.setInt("addQuestionNum", 3);
    EXPECT_TRUE(store.save());
    EXPECT_EQ(platform::FileSettingsStore(path).getInt("addQuestionNum"), 3);
}

// A save writes through a link only to a regular file: over a FIFO, a link to one or a link
// to nothing it fails (and says so, as any failed save), and leaves what is there in place.
// (A link to a device node is the case that matters, /dev/null as root; a FIFO stands for it
// here, so that a fault cannot replace a real node.)
TEST(SettingsStoreTest, WritesThroughALinkOnlyToARegularFile)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString target = dir.filePath("real.ini");
    {
        QFile real(target);
        ASSERT_TRUE(real.open(QIODevice::WriteOnly));
        real.write("[General]\nLaunchCountForReview=3\n");
    }
    const struct {
        const char* name;
        QString pointsAt; // empty: the path is the FIFO itself
        bool saves;
    } cases[] = {
        {"a FIFO in its place", {}, false},
        {"a link to a FIFO", fifo, false},
        {"a link to nothing", dir.filePath("missing.ini"), false},
        {"a link to a regular file", target, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.pointsAt.isEmpty() ? fifo : dir.filePath(QStringLiteral("settings.ini"));
        if (!c.pointsAt.isEmpty()) {
            QFile::remove(path);
            ASSERT_TRUE(QFile::link(c.pointsAt, path));
        }
        platform::FileSettingsStore store(path);
        int told = 0;
        store.onSaveFailed = [&told] { ++told; };
        store.setInt("addQuestionNum", 7);
        EXPECT_EQ(store.save(), c.saves);
        EXPECT_EQ(told, c.saves ? 0 : 1);
        const QFileInfo fifoInfo(fifo);
        EXPECT_FALSE(fifoInfo.isFile()) << "the FIFO is still one";
        EXPECT_TRUE(fifoInfo.exists());
        if (c.saves) {
            EXPECT_TRUE(QFileInfo(path).isSymLink()) << "the link stays a link";
            EXPECT_EQ(platform::FileSettingsStore(target).getInt("addQuestionNum"), 7);
            EXPECT_EQ(platform::FileSettingsStore(target).getInt("LaunchCountForReview"), 3);
        }
    }
}

// A settings file an editor saved as UTF-16 reads as ours does and keeps its values at the
// next save. One in no encoding we read is kept beside ours, once, before ours replaces it.
TEST(SettingsStoreTest, ReadsUtf16AndKeepsWhatItCannotReadBesideIt)
{
    const QString ini = q("[General]\r\naddQuestionNum=12\r\nname=\"海 🐺\"\r\n");
    auto utf16 = [&ini](bool bigEndian, bool mark) {
        QStringEncoder encode(bigEndian ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE,
                              mark ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
        return QByteArray(encode(ini));
    };
    const struct {
        const char* name;
        QByteArray bytes;
    } readable[] = {
        {"UTF-16LE with its mark", utf16(false, true)},
        {"UTF-16BE with its mark", utf16(true, true)},
        {"UTF-16LE without", utf16(false, false)},
        {"UTF-16BE without", utf16(true, false)},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + ini.toUtf8()},
    };
    for (const auto& c : readable) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        platform::FileSettingsStore store(path);
        EXPECT_EQ(store.getInt("addQuestionNum"), 12);
        EXPECT_EQ(store.getString("name"), q("海 🐺"));
        store.setInt("LaunchCountForReview", 3);
        ASSERT_TRUE(store.save());
        platform::FileSettingsStore again(path);
        EXPECT_EQ(again.getInt("addQuestionNum"), 12);
        EXPECT_EQ(again.getString("name"), q("海 🐺"));
        EXPECT_EQ(again.getInt("LaunchCountForReview"), 3);
        EXPECT_FALSE(QFile::exists(path + ".unreadable"));
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    const QByteArray legacy = "[General]\nname=\"\x8a\x43\"\naddQuestionNum=12\n"; // Shift_JIS
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(legacy);
    f.close();
    platform::FileSettingsStore store(path);
    store.setInt("LaunchCountForReview", 1);
    ASSERT_TRUE(store.save());
    QFile copy(path + ".unreadable");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), legacy);
    store.setInt("LaunchCountForReview", 2);
    ASSERT_TRUE(store.save()); // ours now: nothing more is kept
    EXPECT_EQ(platform::FileSettingsStore(path).getInt("addQuestionNum"), 12);
}
