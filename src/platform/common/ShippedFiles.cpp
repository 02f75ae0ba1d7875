#include "ShippedFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The share folder as seen from the binary's folder (set by the build from the install
// layout; the usual bin and share/oddword otherwise).
#ifndef ODDWORD_SHARE_FROM_BIN
#define ODDWORD_SHARE_FROM_BIN "../share/oddword"
#endif

namespace platform {

QStringList shippedFileFolders(const QString& binaryDir)
{
    const QDir bin(binaryDir);
    return {bin.absolutePath(), QDir::cleanPath(bin.absoluteFilePath(QStringLiteral(ODDWORD_SHARE_FROM_BIN)))};
}

QString desktopShippedFile(const QString& relative)
{
    // Without an application object the binary's folder is read from the process itself.
    const QString binaryDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                           : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
    for (const QString& folder : shippedFileFolders(binaryDir)) {
        const QFileInfo candidate(QDir(folder).filePath(relative));
        if (candidate.exists()) return candidate.absoluteFilePath();
    }
    return {};
}

} // namespace platform
