#pragma once
// Files a person may put in place of the ones the program reads at start (config.ini, a
// question bank given on the command line). Only a regular file of a sensible size is read:
// a FIFO would block the reading thread until something writes to it, a device such as
// /dev/zero never ends, and either would hang or abort the start with no word.
#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// What keeps `path` from being read as a file of at most `maxBytes` (following a symbolic
// link to what it names): "no such file", "not a regular file", "larger than N bytes"; empty
// when it can be read.
QString fileProblem(const QString& path, qint64 maxBytes);

// The whole file, or nothing with `problem` (when given) saying why, as fileProblem says it
// or as the system reports a failed read.
std::optional<QByteArray> readOwnFile(const QString& path, qint64 maxBytes, QString* problem = nullptr);

} // namespace platform
