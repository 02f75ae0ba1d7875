#include <QLocale>

#include "model/SaveDataManager.h"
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
        QLocale::setDefault(savedLocale);
        ModelTest::TearDown();
    }
    GameDataManager& data() { return dataWithBank("h\n一般,海,プール,1\n"); }
    QString storedEnd() const { return settings.getString("deleteAdTime"); }
    QDateTime now() const { return clock.localNow(); }

    QLocale savedLocale;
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
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    clock.advance(0.25);
    SaveDataManager::Instance().SaveDeleteAdTime();
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    for (const QString& text : {storedEnd(), QStringLiteral("garbage"), QString(), QStringLiteral("2026/13/45 99時99分99秒")}) {
        SCOPED_TRACE(text.toStdString());
        settings.setString("deleteAdTime", text);
        EXPECT_FALSE(d.IsDeleteAdTime());
        EXPECT_EQ(d.DeleteAdTime, now());
        EXPECT_EQ(storedEnd(), text); // left as it is
    }
}

// The stored end reads back to the same second under the locale it was written in, and
// is written in that locale's own short date and long time.
TEST_F(SaveTest, StoredEndRoundTripsUnderItsLocale)
{
    const struct {
        QLocale locale;
        const char* written;
    } cases[] = {
        {QLocale(QLocale::Japanese, QLocale::Japan), "2026/12/24 10時00分01秒"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "12/24/2026 10:00:01 AM"},
        {QLocale(QLocale::German, QLocale::Germany), "24.12.2026 10:00:01"},
    };
    GameDataManager& d = data();
    clock.advance(1.75); // fractions of a second are dropped
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        SaveDataManager::Instance().SaveDeleteAdTime();
        EXPECT_EQ(storedEnd(), QString::fromUtf8(c.written));
        d.LoadDeleteAdTime();
        EXPECT_EQ(d.DeleteAdTime, QDateTime(QDate(2026, 12, 24), QTime(10, 0, 1)));
    }
    // Afternoon hours too, where a 12-hour clock has to say which half of the day.
    clock.jumpWall(5 * 3600);
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        SaveDataManager::Instance().SaveDeleteAdTime();
        d.LoadDeleteAdTime();
        EXPECT_EQ(d.DeleteAdTime, QDateTime(QDate(2026, 12, 24), QTime(15, 0, 1))) << c.locale.name().toStdString();
    }
}
