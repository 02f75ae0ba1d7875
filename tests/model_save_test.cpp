#include <QLocale>
#include <QRegularExpression>
#include <limits>
#include <memory>

#include <QTemporaryDir>

#include "model/SaveDataManager.h"
#include "platform/common/FileSettingsStore.h"
#include "model_fixture.h"

namespace {

class SaveTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        savedLocale = QLocale();
    }
    void TearDown() override
    {
        services.settings = &settings;
        QLocale::setDefault(savedLocale);
        ModelTest::TearDown();
    }
    // The game's settings go to a real store on disk, settings.ini in a folder of the test's
    // own, for as long as the test runs.
    platform::FileSettingsStore& onFile()
    {
        fileStore = std::make_unique<platform::FileSettingsStore>(fileDir.filePath("settings.ini"));
        services.settings = fileStore.get();
        return *fileStore;
    }
    GameDataManager& data() { return dataWithBank("h\n一般,海,プール,1\n"); }
    QString storedEnd() const { return settings.getString("deleteAdTime"); }
    QDateTime now() const { return clock.localNow(); }

    QLocale savedLocale;
    QTemporaryDir fileDir;
    std::unique_ptr<platform::FileSettingsStore> fileStore;
};

} // namespace

TEST_F(SaveTest, FirstRunHasDefaultsAndWritesNothing)
{
    GameDataManager* fresh = GameDataManager::Instance();
    EXPECT_EQ(fresh->DeleteAdTime, QDateTime(QDate(1, 1, 1), QTime(0, 0))); // before any load
    GameDataManager& d = data();
    EXPECT_EQ(d.QuestionNum, 888);
    EXPECT_FALSE(d.IsMaxQuestion());
    EXPECT_FALSE(d.IsDeleteAdTime());
    EXPECT_EQ(d.DeleteAdTime, now());
    EXPECT_EQ(settings.writes, 0);
    EXPECT_EQ(settings.saves, 0);
    EXPECT_FALSE(settings.hasKey("addQuestionNum"));
    EXPECT_FALSE(settings.hasKey("deleteAdTime"));
}

TEST_F(SaveTest, UnlockAddsToTheStoredCount)
{
    GameDataManager& d = data();
    SaveDataManager::Instance().SaveAddQuestion(GameConstants::AdditionalQuestionCount);
    EXPECT_EQ(settings.getInt("addQuestionNum"), 1);
    EXPECT_EQ(settings.saves, 1); // flushed at once
    EXPECT_EQ(d.QuestionNum, 888); // stale until loaded again
    d.LoadQuestionNum();
    EXPECT_EQ(d.QuestionNum, 889);

    // The stored value is the base, not the count in memory.
    settings.setInt("addQuestionNum", 141);
    SaveDataManager::Instance().SaveAddQuestion(1);
    EXPECT_EQ(settings.getInt("addQuestionNum"), 142);
    d.LoadQuestionNum();
    EXPECT_EQ(d.QuestionNum, 1030);
    EXPECT_TRUE(d.IsMaxQuestion());
}

TEST_F(SaveTest, AdFreeDayEndsExactly24HoursLater)
{
    GameDataManager& d = data();
    SaveDataManager::Instance().SaveDeleteAdTime(); // at 10:00:00
    EXPECT_EQ(settings.saves, 1);
    EXPECT_TRUE(d.IsDeleteAdTime());
    EXPECT_EQ(d.DeleteAdTime, now().addSecs(86400));
    clock.jumpWall(86400 - 1);
    EXPECT_TRUE(d.IsDeleteAdTime()); // 09:59:59 next day
    clock.jumpWall(1);
    EXPECT_FALSE(d.IsDeleteAdTime()); // 10:00:00: over from that second on

    // An ended period stays as it was stored.
    const QString text = storedEnd();
    const int writes = settings.writes;
    clock.jumpWall(3600);
    EXPECT_FALSE(d.IsDeleteAdTime());
    EXPECT_EQ(storedEnd(), text);
    EXPECT_EQ(settings.writes, writes);
}

TEST_F(SaveTest, NewPeriodReplacesTheRunningOne)
{
    GameDataManager& d = data();
    SaveDataManager::Instance().SaveDeleteAdTime();
    clock.jumpWall(20 * 3600);
    SaveDataManager::Instance().SaveDeleteAdTime();
    clock.jumpWall(24 * 3600 - 1);
    EXPECT_TRUE(d.IsDeleteAdTime());
    clock.jumpWall(1);
    EXPECT_FALSE(d.IsDeleteAdTime()); // 44 hours after the first save, not 48
}

TEST_F(SaveTest, UnreadableStoredEndMeansNoPeriod)
{
    GameDataManager& d = data();
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // The locale form of another locale, damaged texts.
    for (const QString& text : {QStringLiteral("12/24/2026 10:00:01 AM"), QStringLiteral("garbage"), QString(),
                                QStringLiteral("2026/13/45 99時99分99秒"), QStringLiteral("2026-12-24T25:00:00.000+09:00")}) {
        SCOPED_TRACE(text.toStdString());
        settings.setString("deleteAdTime", text);
        EXPECT_FALSE(d.IsDeleteAdTime());
        EXPECT_EQ(d.DeleteAdTime, now());
        EXPECT_EQ(storedEnd(), text); // left as it is
    }
}

// The end is stored without the locale (ISO 8601, with milliseconds and the offset), so a
// change of language reads it as the same moment: written under en_US, an end on 24
// December once read under en_AU as 12 December of the next year.
TEST_F(SaveTest, StoredEndReadsBackUnderAnyLocale)
{
    GameDataManager& d = data();
    clock.advance(1.75);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SaveDataManager::Instance().SaveDeleteAdTime();
    const QDateTime end = now().addSecs(86400);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^2026-12-24T10:00:01\.750(Z|[+-]\d\d:\d\d)$)")).match(storedEnd()).hasMatch())
        << storedEnd().toStdString();
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::Australia), QLocale(QLocale::Japanese, QLocale::Japan),
                                  QLocale(QLocale::Arabic, QLocale::Egypt), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        d.LoadDeleteAdTime();
        EXPECT_EQ(d.DeleteAdTime, end) << locale.name().toStdString();
    }
    clock.jumpWall(86400 - 1);
    EXPECT_TRUE(d.IsDeleteAdTime());
    clock.jumpWall(1);
    EXPECT_FALSE(d.IsDeleteAdTime());
}

// An end in the locale's short date and long time (the customary form of this value, which
// a store written by another build or by hand may hold) reads under the locale it was written in.
TEST_F(SaveTest, LocaleFormEndsStillRead)
{
    const struct {
        QLocale locale;
        const char* stored;
        QDateTime end;
    } cases[] = {
        {QLocale(QLocale::Japanese, QLocale::Japan), "2026/12/24 10時00分01秒", QDateTime(QDate(2026, 12, 24), QTime(10, 0, 1))},
        {QLocale(QLocale::English, QLocale::UnitedStates), "12/24/2026 10:00:01 AM", QDateTime(QDate(2026, 12, 24), QTime(10, 0, 1))},
        {QLocale(QLocale::English, QLocale::UnitedStates), "12/23/2026 3:00:01 PM", QDateTime(QDate(2026, 12, 23), QTime(15, 0, 1))},
        {QLocale(QLocale::German, QLocale::Germany), "24.12.2026 10:00:01", QDateTime(QDate(2026, 12, 24), QTime(10, 0, 1))},
        // their locale-free fallback
        {QLocale(QLocale::German, QLocale::Germany), "2026-12-24 10:00:01", QDateTime(QDate(2026, 12, 24), QTime(10, 0, 1))},
    };
    GameDataManager& d = data();
    clock.jumpWall(60); // each end within a day of now
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        QLocale::setDefault(c.locale);
        settings.setString("deleteAdTime", QString::fromUtf8(c.stored));
        d.LoadDeleteAdTime();
        EXPECT_EQ(d.DeleteAdTime, c.end);
        EXPECT_TRUE(d.IsDeleteAdTime());
    }
}

// No reward ends a period more than a day ahead. An end further out comes from a clock set
// back since the reward (a fast clock corrected) or an edited file: the period runs a day from
// now, and that end is what the next save writes, so later looks do not move it on.
TEST_F(SaveTest, EndFurtherAheadThanADayRunsADayFromNow)
{
    platform::FileSettingsStore& file = onFile();
    GameDataManager& d = data();
    for (const qint64 ahead : {86400LL - 1, 86400LL, 86400LL + 1, 86400LL + 61, 365LL * 86400}) {
        SCOPED_TRACE(ahead);
        const QDateTime stored = now().addSecs(ahead);
        const QDateTime end = now().addSecs(std::min<qint64>(ahead, 86400));
        file.setString("deleteAdTime", SaveDataManager::FormatDateTime(stored));
        ASSERT_TRUE(file.save());
        EXPECT_TRUE(d.IsDeleteAdTime());
        EXPECT_EQ(d.DeleteAdTime, end);
        clock.jumpWall(600);
        EXPECT_TRUE(d.IsDeleteAdTime());
        EXPECT_EQ(d.DeleteAdTime, end) << "the end stays where it was pulled to";
        EXPECT_TRUE(SaveDataManager::Instance().SaveAddQuestion(1)); // any save
        EXPECT_EQ(SaveDataManager::ParseDateTime(platform::FileSettingsStore(file.path()).getString("deleteAdTime")), end);
    }
    SaveDataManager::Instance().SaveDeleteAdTime();
    const QDateTime end = now().addSecs(86400);
    clock.jumpWall(-365LL * 86400); // the clock goes back a year
    EXPECT_TRUE(d.IsDeleteAdTime());
    EXPECT_EQ(d.DeleteAdTime, now().addSecs(86400));
    EXPECT_LT(d.DeleteAdTime, end);
}

// An unlock adds to what is stored now, not to what this launch read at its start: another
// launch on the same data folder (a second writer of the file) may have added since.
TEST_F(SaveTest, AnUnlockAddsToWhatAnotherWriterStored)
{
    const QString path = onFile().path();
    GameDataManager& d = data();
    EXPECT_EQ(d.QuestionNum, 888);
    platform::FileSettingsStore other(path);
    other.setInt("addQuestionNum", 5);
    ASSERT_TRUE(other.save());
    EXPECT_TRUE(SaveDataManager::Instance().SaveAddQuestion(1));
    EXPECT_EQ(platform::FileSettingsStore(path).getInt("addQuestionNum"), 6);
    d.LoadQuestionNum();
    EXPECT_EQ(d.QuestionNum, 894);
}

// The stored count is read within what unlocks can give: junk and negatives as none, more
// than the limit as the limit. No sum runs over.
TEST_F(SaveTest, StoredCountReadsWithinTheUnlockRange)
{
    const struct {
        const char* stored;
        int questionNum;
        int afterUnlock;
    } cases[] = {
        {"141", 1029, 142}, {"2147483647", 1030, 143}, {"99999999999", 888, 1}, {"-2147483648", 888, 1}, {"-5", 888, 1},
        {"seven", 888, 1},
    };
    GameDataManager& d = data();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        settings.setString("addQuestionNum", QString::fromLatin1(c.stored));
        d.LoadQuestionNum();
        EXPECT_EQ(d.QuestionNum, c.questionNum);
        EXPECT_TRUE(SaveDataManager::Instance().SaveAddQuestion(1));
        EXPECT_EQ(settings.getInt("addQuestionNum"), c.afterUnlock);
    }
    EXPECT_TRUE(SaveDataManager::Instance().SaveAddQuestion(std::numeric_limits<int>::max()));
    EXPECT_EQ(settings.getInt("addQuestionNum"), std::numeric_limits<int>::max());
}

TEST_F(SaveTest, SavesThatFailSaySo)
{
    data();
    settings.failSaves = true;
    EXPECT_FALSE(SaveDataManager::Instance().SaveAddQuestion(1));
    EXPECT_FALSE(SaveDataManager::Instance().SaveDeleteAdTime());
    EXPECT_EQ(settings.failedSaves(), 2);
}

// The stored form is read by its exact shape; anything near it but not it is no moment.
TEST_F(SaveTest, ReadsTheStoredFormByItsExactShape)
{
    const QDateTime moment = QDateTime::fromString(QStringLiteral("2026-12-24T10:00:01.750+09:00"), Qt::ISODateWithMs);
    struct Case {
        const char* text;
        bool reads;
    } cases[] = {
        {"2026-12-24T10:00:01.750+09:00", true}, {"2026-12-24T01:00:01.750Z", true}, {"2026-12-24T10:00:01.7+09:00", true},
        {"2026-12-24T10:00:01+09:00", true},    {"2026-12-24T10:00:01.7500+09:00", false},
        {"2026-12-24T10:00:01.+09:00", false},  {"2026-12-24T10:00:01+0900", false}, {"2026-12-24T10:00:01", false},
        {"2026-12-24T10:00:01.750+09:00x", false}, {"2026-12-2AT10:00:01Z", false}, {"", false},
    };
    for (const Case& c : cases) {
        const QDateTime read = SaveDataManager::ParseDateTime(QString::fromLatin1(c.text));
        EXPECT_EQ(read.isValid(), c.reads) << c.text;
        if (c.reads && QByteArray(c.text).contains(".750")) {
            EXPECT_EQ(read, moment) << c.text;
        }
    }
}
