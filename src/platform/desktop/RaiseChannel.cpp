#include "RaiseChannel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr char Request[] = "raise\n";
constexpr char Answer[] = "raised\n";

// The socket's address; false when the path does not fit one (about 100 bytes).
bool addressOf(const QString& path, sockaddr_un& address)
{
    const QByteArray bytes = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (bytes.size() >= qsizetype(sizeof address.sun_path)) return false;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

// Waits at most until `deadline` for `events` on `fd`.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int r = ::poll(&p, 1, int(std::max<qint64>(0, deadline.remainingTime())));
        if (r > 0) return true;
        if (r == 0 || errno != EINTR) return false;
    }
}
} // namespace

QString RaiseListener::socketPath(const QString& dataDir) { return QDir(dataDir).filePath(QStringLiteral("oddword.socket")); }

RaiseListener::RaiseListener(const QString& dataDir, std::function<void()> raise, QObject* parent)
    : QObject(parent), raise_(std::move(raise))
{
    sockaddr_un address;
    const QString path = socketPath(dataDir);
    if (!addressOf(path, address)) return;
    path_ = QFile::encodeName(path);
    ::unlink(address.sun_path); // a crashed launch's; the lock says none is running
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    // Only this user's launches may ask (the folder is theirs; the socket says so too).
    const mode_t before = ::umask(077);
    const bool bound = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::umask(before);
    if (!bound || ::listen(fd_, 4) != 0) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &RaiseListener::answer);
}

RaiseListener::~RaiseListener()
{
    if (fd_ < 0) return;
    delete notifier_;
    ::close(fd_);
    ::unlink(path_.constData()); // gone with the launch (a crash leaves it: the next one replaces it)
}

void RaiseListener::answer()
{
    const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    // A launch of this game sends its line at once; anything slower or else is not one. The
    // wait is short and bounded: the game's frames stop for it at most a fifth of a second.
    const QDeadlineTimer deadline(200);
    QByteArray line;
    char buffer[16];
    while (!line.contains('\n') && line.size() < 16 && waitFor(client, POLLIN, deadline)) {
        const ssize_t n = ::read(client, buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, n);
    }
    if (line == Request) {
        if (raise_) raise_();
        // (MSG_NOSIGNAL: an asker gone meanwhile must not end this launch with SIGPIPE.)
        const ssize_t written = ::send(client, Answer, sizeof Answer - 1, MSG_NOSIGNAL);
        (void)written;
    }
    ::close(client);
}

bool RaiseListener::isListening() const { return fd_ >= 0; }

bool askRunningLaunchToRaise(const QString& dataDir, int timeoutMs)
{
    sockaddr_un address;
    if (!addressOf(RaiseListener::socketPath(dataDir), address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const QDeadlineTimer deadline(timeoutMs);
    bool answered = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 || errno == EINPROGRESS || errno == EAGAIN) {
        // A launch that ends as it is asked (a start that fails) must not end this one with
        // SIGPIPE.
        if (waitFor(fd, POLLOUT, deadline) && ::send(fd, Request, sizeof Request - 1, MSG_NOSIGNAL) == ssize_t(sizeof Request - 1)) {
            QByteArray reply;
            char buffer[16];
            while (!reply.contains('\n') && reply.size() < 16 && waitFor(fd, POLLIN, deadline)) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n <= 0) break;
                reply.append(buffer, n);
            }
            answered = reply == Answer;
        }
    }
    ::close(fd);
    return answered;
}

} // namespace platform
