#include "OwnFiles.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

QString fileProblem(const QString& path, qint64 maxBytes)
{
    const QFileInfo info(path); // isFile() and size() are of what a link names
    if (!info.exists()) return QStringLiteral("no such file");
    if (!info.isFile()) return QStringLiteral("not a regular file");
    if (info.size() > maxBytes) return QStringLiteral("larger than %1 bytes").arg(maxBytes);
    return {};
}

std::optional<QByteArray> readOwnFile(const QString& path, qint64 maxBytes, QString* problem)
{
    auto fail = [problem](const QString& why) -> std::optional<QByteArray> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    if (QString why = fileProblem(path, maxBytes); !why.isEmpty()) return fail(why);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(file.errorString());
    // One byte beyond the cap tells a file that has grown since it was looked at.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) return fail(file.errorString());
    if (bytes.size() > maxBytes) return fail(QStringLiteral("larger than %1 bytes").arg(maxBytes));
    return bytes;
}

} // namespace platform
