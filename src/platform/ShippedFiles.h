#pragma once
// The files the desktop program ships with besides its binary (fonts, the help and privacy
// pages, the icon). In the build tree they sit next to the binary; once installed they sit
// in the program's share folder, found relative to the binary so that any install prefix
// (a package, a home folder, a scratch root) works without a setting.
#include <QString>

namespace platform {

// The absolute path of `relative` (a file or folder) among the shipped files, or empty
// when neither place holds it.
QString shippedFile(const QString& relative);

// The two folders looked in, in order, for a program in `binaryDir`.
QStringList shippedFileFolders(const QString& binaryDir);

} // namespace platform
