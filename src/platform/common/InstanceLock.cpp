#include "InstanceLock.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

AlreadyRunningError::AlreadyRunningError() : std::runtime_error("Oddword はすでに起動しています。") {}

InstanceLock::InstanceLock(const QString& dataDir)
{
    const QByteArray path = QFile::encodeName(QDir(dataDir).filePath(QStringLiteral("oddword.lock")));
    // Close-on-exec: a program started from the game (the browser) must not keep the lock
    // after the game has ended. An existing lock file in a folder that has become
    // read-only is still locked, read-only.
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) fd_ = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    // flock, not a POSIX record lock: a record lock is the process's, so closing any other
    // descriptor of the file anywhere in the process would drop it, and a second launch in
    // the same process would be let in.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK) throw AlreadyRunningError();
}

InstanceLock::~InstanceLock()
{
    if (fd_ >= 0) ::close(fd_);
}

} // namespace platform
