#pragma once
// The files the program ships with besides its code (fonts, the help and privacy pages, the
// icon). Where they are is the platform's business: each platform defines this.
#include <QString>

namespace platform {

// The absolute path of `relative` (a file or folder) among the shipped files, or empty
// when the program has no such file.
QString shippedFile(const QString& relative);

} // namespace platform
