#include "SaveDataManager.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

#include "engine/Engine.h"
#include "services/Services.h"
#include "services/SettingsStore.h"

namespace {

platform::SettingsStore& store() { return *platform::services().settings; }

QDateTime localNow() { return engine::Engine::instance().clock().localNow(); }

// Rewrites a date-time pattern outside its quoted literals: `letters` is handed each run
// of one unquoted pattern letter and returns its replacement.
template <class Fn>
QString rewritePattern(const QString& pattern, Fn letters)
{
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            const qsizetype close = pattern.indexOf(u'\'', i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close + 1;
            out += pattern.mid(i, end - i);
            i = end;
            continue;
        }
        qsizetype j = i;
        while (j < pattern.size() && pattern.at(j) == c) ++j;
        const QString run = pattern.mid(i, j - i);
        out += c.isLetter() ? letters(run) : run;
        i = j;
    }
    return out;
}

// The locale's short date and long time, made safe to read back: a two-digit year would
// come back in the wrong century, and the time-zone field that some locales' long time
// carries is no part of a local time (and does not parse back reliably).
QString localeFormat(const QLocale& locale)
{
    const QString date = rewritePattern(locale.dateFormat(QLocale::ShortFormat), [](const QString& run) {
        return run == QLatin1String("yy") ? QStringLiteral("yyyy") : run;
    });
    const QChar zoneMark(0x1);
    QString time = rewritePattern(locale.timeFormat(QLocale::LongFormat), [zoneMark](const QString& run) {
        return run.front() == u't' ? QString(zoneMark) : run;
    });
    // The zone goes with what only set it apart: "ss t", "(t)", "AP, t", "t HH".
    static const QRegularExpression zone(QStringLiteral("[\\s,(]*\\x{1}\\)?\\s*"));
    time.replace(zone, QStringLiteral(" "));
    return date + QLatin1Char(' ') + time.trimmed();
}

// A locale-free form, read too: the one a store holds where the locale's own form would not
// read back to the same moment (some locales' day-period names do not parse back).
const QString fallbackFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The stored ISO form: a date, 'T', the time with milliseconds, and the offset ("+09:00",
// "Z"). Nothing of a locale's patterns has this shape, so it is tried first.
QDateTime parseIso(const QString& text)
{
    static const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d{1,3})?(Z|[+-]\d{2}:\d{2})$)"));
    if (!iso.match(text).hasMatch()) return {};
    const QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    return t.isValid() ? t.toLocalTime() : QDateTime();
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
    const QDateTime local = dateTime.toLocalTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QDateTime SaveDataManager::ParseDateTime(const QString& text)
{
    if (const QDateTime iso = parseIso(text); iso.isValid()) return iso;
    const QLocale locale;
    const QDateTime parsed = locale.toDateTime(text, localeFormat(locale));
    return parsed.isValid() ? parsed : QDateTime::fromString(text, fallbackFormat);
}

void SaveDataManager::Load(SaveData& saveData) const
{
    saveData.SetAddQuestionNum(std::clamp(store().getInt(QLatin1String(AddQuestionNumKey), 0), 0, MaxAddQuestionNum));
    const QString key = QLatin1String(DeleteAdTimeKey);
    saveData.SetDeleteAdTime(store().hasKey(key) ? store().getString(key) : FormatDateTime(localNow()));
}

bool SaveDataManager::SaveAddQuestion(int addQuestionNum)
{
    // The base is what is stored now: another launch on the same data may have added since.
    store().reload();
    SaveData stored;
    Load(stored);
    const qint64 sum = qint64(stored.AddQuestionNum()) + addQuestionNum;
    return Save(int(std::clamp<qint64>(sum, 0, std::numeric_limits<int>::max())));
}

bool SaveDataManager::Save(int addQuestionNum)
{
    store().setInt(QLatin1String(AddQuestionNumKey), addQuestionNum);
    return store().save();
}

void SaveDataManager::KeepDeleteAdTime(const QDateTime& end)
{
    store().setString(QLatin1String(DeleteAdTimeKey), FormatDateTime(end));
}

bool SaveDataManager::SaveDeleteAdTime()
{
    store().setString(QLatin1String(DeleteAdTimeKey), FormatDateTime(localNow().addSecs(24 * 60 * 60)));
    return store().save();
}
