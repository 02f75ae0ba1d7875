#pragma once
// The files the program ships with besides its code (fonts, the help and privacy pages, the
// icon). Where they are is the platform's business: its composition root names its lookup
// first thing, before the game reads its settings (which point at the shipped pages).
#include <QString>

namespace platform {

using ShippedFileLookup = QString (*)(const QString& relative);

void setShippedFileLookup(ShippedFileLookup lookup);

// The absolute path of `relative` (a file or folder) among the shipped files, or empty
// when the program has no such file or its platform has named no lookup.
QString shippedFile(const QString& relative);

} // namespace platform
