#include "ExpirationDate.h"

namespace ads {
namespace {

// The first character of a pattern that is neither a field letter nor quoting nor a blank,
// nor an invisible format mark (the right-to-left mark that Arabic patterns carry around
// their separators).
QString separatorOf(const QString& pattern, const QString& fallback)
{
    for (const QChar c : pattern)
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace() && c.category() != QChar::Other_Format) return QString(c);
    return fallback;
}

QString quoted(const QString& text) { return QLatin1Char('\'') + text + QLatin1Char('\''); }

} // namespace

QString expirationText(const QDateTime& end, const QLocale& locale)
{
    const QString date = quoted(separatorOf(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("/")));
    const QString time = quoted(separatorOf(locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":")));
    return end.toString(QStringLiteral("yyyy") + date + QStringLiteral("MM") + date + QStringLiteral("dd HH") + time +
                        QStringLiteral("mm"));
}

} // namespace ads
