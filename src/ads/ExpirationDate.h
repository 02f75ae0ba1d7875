#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace ads {

// The end of an ad-free period as the offers show it: "yyyy/MM/dd HH:mm", with the locale's
// own date and time separators in place of the slash and the colon.
QString expirationText(const QDateTime& end, const QLocale& locale = QLocale());

} // namespace ads
