#include "SaveDataManager.h"

#include <QLocale>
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
    for (qsizetype at = time.indexOf(zoneMark); at >= 0; at = time.indexOf(zoneMark)) {
        qsizetype from = at;
        while (from > 0 && (time.at(from - 1).isSpace() || time.at(from - 1) == u',' || time.at(from - 1) == u'(')) --from;
        qsizetype to = at + 1;
        if (to < time.size() && time.at(to) == u')') ++to;
        while (to < time.size() && time.at(to).isSpace()) ++to;
        time.replace(from, to - from, QStringLiteral(" "));
    }
    return date + QLatin1Char(' ') + time.trimmed();
}

// A locale-free form, read too: the one a store holds where the locale's own form would not
// read back to the same moment (some locales' day-period names do not parse back).
const QString fallbackFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Whether `text` is "yyyy-MM-ddTHH:mm:ss", up to three digits of a second's fraction after
// a '.', then "Z" or an offset "+hh:mm" / "-hh:mm". (Checked by hand: a regular expression
// here would bring its whole engine into every start.)
bool hasIsoShape(QStringView text)
{
    qsizetype at = 0;
    auto digits = [&](int n) {
        for (int i = 0; i < n; ++i, ++at)
            if (at >= text.size() || text.at(at) < u'0' || text.at(at) > u'9') return false;
        return true;
    };
    auto mark = [&](char16_t c) { return at < text.size() && text.at(at) == c ? (++at, true) : false; };
    if (!(digits(4) && mark(u'-') && digits(2) && mark(u'-') && digits(2) && mark(u'T') && digits(2) && mark(u':') &&
          digits(2) && mark(u':') && digits(2)))
        return false;
    if (mark(u'.')) {
        int n = 0;
        while (n < 3 && at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9') ++n, ++at;
        if (n == 0) return false;
    }
    if (mark(u'Z')) return at == text.size();
    if (!mark(u'+') && !mark(u'-')) return false;
    return digits(2) && mark(u':') && digits(2) && at == text.size();
}

// The stored ISO form: a date, 'T', the time with milliseconds, and the offset ("+09:00",
// "Z"). Nothing of a locale's patterns has this shape, so it is tried first.
QDateTime parseIso(const QString& text)
{
    if (!hasIsoShape(text)) return {};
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
