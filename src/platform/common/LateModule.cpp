#include "LateModule.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

// The modules folder as seen from the binary's once installed (set by the build; this is the
// usual one).
#ifndef ODDWORD_MODULES_FROM_BIN
#define ODDWORD_MODULES_FROM_BIN "../lib/oddword/modules"
#endif

namespace platform {

QStringList moduleCandidates(const QString& binaryDir, const QString& file)
{
    const QDir bin(binaryDir);
    return {bin.absoluteFilePath(file), QDir::cleanPath(bin.absoluteFilePath(QStringLiteral(ODDWORD_MODULES_FROM_BIN "/") + file))};
}

QFunctionPointer moduleEntry(const QStringList& paths, const char* symbol, QStringList& problems)
{
    for (const QString& path : paths) {
        if (!QFileInfo::exists(path)) continue;
        QLibrary module(path);
        if (QFunctionPointer entry = module.resolve(symbol)) return entry;
        problems.append(module.errorString());
    }
    return nullptr;
}

} // namespace platform
