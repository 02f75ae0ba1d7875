#include "SaveDataManager.h"

#include <QLocale>
#include <QRegularExpression>

#include "engine/Engine.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"

namespace {

platform::SettingsStore& store() { return *platform::services().settings; }

QDateTime localNow() { return engine::Engine::instance().clock().localNow(); }

// The locale's short date and long time, made safe to read back: a two-digit year would
// come back in the wrong century, and a time-zone field (some locales' long time has one)
// is not part of a local time and does not parse back reliably.
QString storedFormat(const QLocale& locale)
{
    QString date = locale.dateFormat(QLocale::ShortFormat);
    static const QRegularExpression shortYear(QStringLiteral("(?<!y)yy(?!y)"));
    date.replace(shortYear, QStringLiteral("yyyy"));
    QString time = locale.timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    time.replace(zone, QStringLiteral(" "));
    return date + QLatin1Char(' ') + time.trimmed();
}

} // namespace

SaveDataManager& SaveDataManager::Instance()
{
    // Holds no state, so one object serves every run.
    static SaveDataManager instance;
    return instance;
}

QString SaveDataManager::FormatDateTime(const QDateTime& dateTime)
{
    const QLocale locale;
    QDateTime whole = dateTime;
    whole.setTime(QTime(dateTime.time().hour(), dateTime.time().minute(), dateTime.time().second()));
    return locale.toString(whole, storedFormat(locale));
}

QDateTime SaveDataManager::ParseDateTime(const QString& text)
{
    const QLocale locale;
    return locale.toDateTime(text, storedFormat(locale));
}

void SaveDataManager::Load(SaveData& saveData) const
{
    saveData.SetAddQuestionNum(store().getInt(QLatin1String(AddQuestionNumKey), 0));
    const QString key = QLatin1String(DeleteAdTimeKey);
    saveData.SetDeleteAdTime(store().hasKey(key) ? store().getString(key) : FormatDateTime(localNow()));
}

void SaveDataManager::SaveAddQuestion(int addQuestionNum)
{
    Save(store().getInt(QLatin1String(AddQuestionNumKey), 0) + addQuestionNum);
}

void SaveDataManager::Save(int addQuestionNum)
{
    store().setInt(QLatin1String(AddQuestionNumKey), addQuestionNum);
    store().save();
}

void SaveDataManager::SaveDeleteAdTime()
{
    store().setString(QLatin1String(DeleteAdTimeKey), FormatDateTime(localNow().addSecs(24 * 60 * 60)));
    store().save();
}
