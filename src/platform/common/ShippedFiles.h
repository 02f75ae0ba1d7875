#pragma once
// On the desktop the shipped files sit next to the binary in the build tree and in the
// program's share folder once installed, found relative to the binary so that any install
// prefix (a package, a home folder, a scratch root) works without a setting.
#include <QStringList>

#include "services/ShippedFiles.h"

namespace platform {

// The two folders looked in, in order, for a program in `binaryDir`.
QStringList shippedFileFolders(const QString& binaryDir);

// The desktop's lookup for shippedFile(): the first of those folders that holds `relative`.
QString desktopShippedFile(const QString& relative);

} // namespace platform
