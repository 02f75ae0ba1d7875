#include "FetchProcessClient.h"

#include <QIODevice>
#include <QImageReader>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <climits>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "FetchFrame.h"

extern char** environ;

namespace platform {

namespace {

namespace frame = fetchframe;

// The largest part of a picture of `size` that has the shape of `box`, around its centre.
QRect centredPart(QSize size, QSize box)
{
    const QSize part = box.scaled(size, Qt::KeepAspectRatio).boundedTo(size).expandedTo(QSize(1, 1));
    return {QPoint((size.width() - part.width()) / 2, (size.height() - part.height()) / 2), part};
}

bool largerThan(QSize size, QSize box) { return size.width() > box.width() || size.height() > box.height(); }


// The game's environment without the variables libcurl would take a proxy from.
std::vector<std::string> environmentWithoutProxies()
{
    std::vector<std::string> kept;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        // http_proxy, HTTPS_PROXY, ALL_PROXY, no_proxy and the like, in either case.
        const QString name = QString::fromStdString(entry.substr(0, entry.find('=')));
        if (name.endsWith(QLatin1String("_proxy"), Qt::CaseInsensitive)) continue;
        kept.push_back(entry);
    }
    return kept;
}

} // namespace

struct FetchProcessClient::Job {
    // Set before the worker starts and only read after.
    WebLimits limits;
    bool image = false;
    std::string program;
    std::vector<std::string> launcher; // what the program runs under, if anything
    std::vector<std::string> arguments; // but the deadline's, which is taken at the start
    const std::vector<std::string>* environment = nullptr;
    qint64 maxBytes = 0; // the most the answer may hold
    int deadlineMarginMs = 0;
    int pictureAllocationLimitMb = 0;
    qint64 pictureMaxPixels = 0;
    int pictureMaxScans = 0;

    // The main thread's.
    std::shared_ptr<WebRequest> request;
    std::thread thread;
    QTimer* deadlineTimer = nullptr;

    // Both threads'.
    std::atomic<bool> stopped{false};
    int wake[2] = {-1, -1}; // written to by stop(): the worker polls it with the program's pipe

    // The worker's outcome, written before it hands the job back.
    WebRequest::Result result = WebRequest::Result::ConnectionError;
    int code = 0;
    QString error;
    QByteArray body;
    QImage picture;

    Job()
    {
        if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) wake[0] = wake[1] = -1;
    }
    ~Job()
    {
        for (int fd : wake)
            if (fd >= 0) close(fd);
    }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    bool shouldStop() const { return stopped.load() || limits.deadline.hasExpired(); }
    QString stopReason() const { return stopped.load() ? QStringLiteral("aborted") : QString::fromLatin1(frame::kTooLate); }
    void stop()
    {
        stopped = true;
        const char byte = 1;
        if (wake[1] >= 0) (void)!write(wake[1], &byte, 1);
    }
};

namespace {

using Job = FetchProcessClient::Job;

// What one run of the program came to: its frame, or why there is none.
struct Fetched {
    QString failure; // empty: a whole frame came
    frame::Header header;
    QByteArray error;
    QByteArray body;
};

QString why(const char* what, int error) { return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(strerror(error))); }

// The frame as it comes in, refused as soon as it is not one or would be larger than `cap`.
class FrameReader {
public:
    explicit FrameReader(qint64 cap) : cap_(cap) {}

    // Takes `n` more bytes; false once the bytes are no frame (`failure` says why).
    bool take(const char* data, qint64 n)
    {
        while (n > 0) {
            if (!header_) {
                const qint64 part = std::min<qint64>(n, qint64(frame::kHeaderBytes) - qint64(head_.size()));
                head_.append(data, part);
                data += part;
                n -= part;
                if (head_.size() < qsizetype(frame::kHeaderBytes)) continue;
                header_ = frame::decode(reinterpret_cast<const unsigned char*>(head_.constData()));
                if (!header_) return refuse(QStringLiteral("the fetch program's answer is not one of its frames"));
                if (header_->bodyBytes > quint64(cap_)) return refuse(QStringLiteral("the fetch program's answer is larger than %1 bytes").arg(cap_));
                fetched.header = *header_;
                fetched.error.reserve(qsizetype(header_->errorBytes));
                fetched.body.reserve(qsizetype(header_->bodyBytes));
                continue;
            }
            const qint64 errorLeft = qint64(header_->errorBytes) - fetched.error.size();
            if (errorLeft > 0) {
                const qint64 part = std::min(n, errorLeft);
                fetched.error.append(data, part);
                data += part;
                n -= part;
                continue;
            }
            const qint64 bodyLeft = qint64(header_->bodyBytes) - fetched.body.size();
            if (bodyLeft <= 0) return refuse(QStringLiteral("the fetch program's answer runs on past its frame"));
            const qint64 part = std::min(n, bodyLeft);
            fetched.body.append(data, part);
            data += part;
            n -= part;
        }
        return true;
    }
    bool whole() const
    {
        return header_ && fetched.error.size() == qsizetype(header_->errorBytes) && quint64(fetched.body.size()) == header_->bodyBytes;
    }

    Fetched fetched;

private:
    bool refuse(QString why)
    {
        fetched.failure = std::move(why);
        return false;
    }
    qint64 cap_;
    QByteArray head_;
    std::optional<frame::Header> header_;
};

// Milliseconds until `at` (0 when past); -1 for a deadline that never comes.
int msUntil(const QDeadlineTimer& at)
{
    if (at.isForever()) return -1;
    return int(std::clamp<qint64>(at.remainingTime(), 0, INT_MAX));
}

// One run of the program: started, read until its frame is whole and it has ended, or killed
// the moment the request is given up, its time (and the margin) is over or what it sends is
// no frame. Reaped in every case.
Fetched runProgram(Job& job)
{
    Fetched none;
    if (job.shouldStop()) {
        none.failure = job.stopReason();
        return none;
    }
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        none.failure = why("the fetch program could not be started", errno);
        return none;
    }
    std::vector<std::string> arguments = job.arguments;
    if (!job.limits.deadline.isForever()) {
        arguments.push_back(frame::kDeadlineMs);
        arguments.push_back(std::to_string(std::max<qint64>(1, job.limits.deadline.remainingTime())));
    }
    std::vector<char*> argv;
    for (std::string& word : job.launcher) argv.push_back(word.data());
    argv.push_back(job.program.data());
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : *job.environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    // Its standard output is the pipe, its input nothing, its errors the game's; no other
    // descriptor of the game's goes with it. In a process group of its own, so that whatever
    // it starts is ended with it; every signal as the system sets it, none blocked.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
#endif
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t mask;
    sigemptyset(&mask);
    posix_spawnattr_setsigmask(&attributes, &mask);
    sigfillset(&mask);
    sigdelset(&mask, SIGKILL);
    sigdelset(&mask, SIGSTOP);
    posix_spawnattr_setsigdefault(&attributes, &mask);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        none.failure = why("the fetch program could not be started", spawned);
        return none;
    }

    const QDeadlineTimer killAt = job.limits.deadline.isForever() ? job.limits.deadline : job.limits.deadline + job.deadlineMarginMs;
    FrameReader reader(job.maxBytes);
    QString failure;
    bool ended = false; // the program has exited (not yet reaped)
    bool open = true;   // its pipe has not reached its end
    char chunk[64 * 1024];
    while (failure.isEmpty() && !ended) {
        if (!open) {
            // The frame is in (or the pipe closed without one): the program ends now.
            siginfo_t info{};
            if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) {
                ended = true;
                break;
            }
        }
        if (job.stopped) {
            failure = job.stopReason();
            break;
        }
        if (!killAt.isForever() && killAt.hasExpired()) {
            failure = QString::fromLatin1(frame::kTooLate);
            break;
        }
        pollfd fds[2] = {{job.wake[0], POLLIN, 0}, {open ? out[0] : -1, POLLIN, 0}};
        const int wait = open ? msUntil(killAt) : (killAt.isForever() ? 10 : std::min(10, msUntil(killAt)));
        if (poll(fds, 2, wait) < 0 && errno != EINTR) {
            failure = why("the fetch program could not be read", errno);
            break;
        }
        if (!open || !(fds[1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = read(out[0], chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            failure = why("the fetch program could not be read", errno);
        } else if (n == 0) {
            open = false;
            // A whole frame needs nothing more of the program: it is ended below at once
            // rather than waited for.
            if (reader.whole()) break;
        } else if (!reader.take(chunk, n)) {
            failure = reader.fetched.failure;
        }
    }
    close(out[0]);
    // Whatever is left of it goes now, the program itself and anything it started; then it
    // is reaped (its process group is still its own until then, so the signal reaches no one
    // else).
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!failure.isEmpty()) {
        none.failure = failure;
        return none;
    }
    if (reader.whole()) return std::move(reader.fetched);
    if (WIFSIGNALED(status))
        none.failure = QStringLiteral("the fetch program ended on signal %1 (%2)").arg(WTERMSIG(status)).arg(QLatin1String(strsignal(WTERMSIG(status))));
    else if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        // What a child that could not run the program ends with, where posix_spawn cannot say
        // so itself (under an emulator that runs vfork as fork).
        none.failure = QStringLiteral("the fetch program could not be started (status 127)");
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        none.failure = QStringLiteral("the fetch program ended with status %1").arg(WEXITSTATUS(status));
    else
        none.failure = QStringLiteral("the fetch program's answer was cut short");
    return none;
}

// The picture's bytes as a device that stops giving them once its request is to stop: the
// decoders pull their input as they go, so a decode that runs past the deadline sees the end
// of its input and returns. A JPEG is given a little at a time (its reader takes short
// reads; the PNG reader does not), so that a scan-bomb stops within a few of its scans.
class StoppableReader final : public QIODevice {
public:
    StoppableReader(const QByteArray& data, const Job& job, qint64 step) : data_(data), job_(job), step_(step) {}
    bool isSequential() const override { return false; }
    qint64 size() const override { return data_.size(); }

protected:
    qint64 readData(char* to, qint64 max) override
    {
        if (job_.shouldStop()) return -1;
        const qint64 n = std::min({max, qint64(data_.size()) - pos(), step_});
        if (n <= 0) return 0;
        std::memcpy(to, data_.constData() + pos(), size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray& data_;
    const Job& job_;
    const qint64 step_;
};

// Decodes the picture as large as `box` needs it; an empty text on success.
QString decodePicture(const Job& job, const QByteArray& body, QImage& out)
{
    const int scans = jpegScanCount(body);
    if (scans > job.pictureMaxScans) return QStringLiteral("the picture has more than %1 scans").arg(job.pictureMaxScans);
    StoppableReader device(body, job, scans >= 0 ? 512 : body.size());
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QImageReader reader(&device);
    reader.setAllocationLimit(job.pictureAllocationLimitMb);
    const QSize box = job.limits.pictureBox;
    const bool fit = box.isValid() && !box.isEmpty();
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > job.pictureMaxPixels)
        return QStringLiteral("the picture has more than %1 pixels").arg(job.pictureMaxPixels);
    // The reader scales down as it decodes where the format allows it, to the smallest size
    // that still covers the box (a JPEG is then never held at full size, nor refused for the
    // memory its full size would take); the centre is cut out after. (A clip rectangle would
    // make the JPEG reader decode the whole picture first.)
    if (fit && size.isValid() && largerThan(size, box)) {
        const QSize cover = size.scaled(box, Qt::KeepAspectRatioByExpanding);
        if (cover.width() < size.width() && cover.height() < size.height()) reader.setScaledSize(cover);
    }
    QImage image = reader.read();
    if (job.shouldStop()) return job.stopReason();
    if (image.isNull()) return QStringLiteral("the picture does not decode");
    if (fit && largerThan(image.size(), box)) {
        image = image.copy(centredPart(image.size(), box));
        if (largerThan(image.size(), box)) image = image.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    out = std::move(image);
    return {};
}

// The whole request on its worker: the program's run, then the picture.
void run(Job& job)
{
    auto fail = [&job](WebRequest::Result result, int code, QString why, QByteArray body = {}) {
        job.result = result;
        job.code = code;
        job.error = std::move(why);
        job.body = std::move(body);
    };
    Fetched fetched = runProgram(job);
    if (!fetched.failure.isEmpty()) return fail(WebRequest::Result::ConnectionError, 0, fetched.failure);
    const int code = int(fetched.header.status);
    const QString error = QString::fromUtf8(fetched.error);
    switch (fetched.header.outcome) {
    case frame::Outcome::Failed:
        return fail(WebRequest::Result::ConnectionError, code, error);
    case frame::Outcome::HttpError:
        return fail(WebRequest::Result::ProtocolError, code, error, std::move(fetched.body));
    case frame::Outcome::Answer:
        break;
    }
    if (!job.image) {
        job.result = WebRequest::Result::Success;
        job.code = code;
        job.body = std::move(fetched.body);
        return;
    }
    QImage picture;
    const QString refused = decodePicture(job, fetched.body, picture);
    fetched.body = {}; // the request keeps the picture, not the body
    if (!refused.isEmpty())
        return fail(job.shouldStop() ? WebRequest::Result::ConnectionError : WebRequest::Result::DataProcessingError, code, refused);
    job.result = WebRequest::Result::Success;
    job.code = code;
    job.picture = std::move(picture);
}

} // namespace

// A job lives in jobs_ from its start until its worker has ended and been joined; its request
// may be finished earlier, at the deadline.

FetchProcessClient::FetchProcessClient(QString program, QStringList launcher)
    : program_(std::move(program)), environment_(environmentWithoutProxies())
{
    for (const QString& word : launcher) launcher_.push_back(word.toStdString());
}

QStringList FetchProcessClient::emulator()
{
    return QString::fromLocal8Bit(qgetenv("ODDWORD_EMULATOR")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

FetchProcessClient::~FetchProcessClient()
{
    const auto jobs = std::exchange(jobs_, {});
    for (const auto& job : jobs) job->stop();
    for (const auto& job : jobs) {
        if (job->thread.joinable()) job->thread.join();
        job->request->finish(WebRequest::Result::ConnectionError, 0, QStringLiteral("aborted"));
    }
}

int FetchProcessClient::inFlight() const
{
    int n = 0;
    for (const auto& job : jobs_) n += job->request->isDone() ? 0 : 1;
    return n;
}

void FetchProcessClient::get(const std::shared_ptr<WebRequest>& request, const WebLimits& limits, bool image)
{
    const QUrl url = request->url();
    const QString scheme = url.scheme();
    QString refused;
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        refused = QStringLiteral("not an http or https address: ") + url.toString();
    else if (limits.deadline.hasExpired())
        refused = QStringLiteral("no time left for the request");
    if (!refused.isEmpty()) {
        request->finish(WebRequest::Result::ConnectionError, 0, refused);
        // Still reported from the event loop, as every other outcome is.
        QTimer::singleShot(0, &context_, [this] { notify(); });
        return;
    }

    auto job = std::make_shared<Job>();
    job->limits = limits;
    job->image = image;
    job->program = program_.toStdString();
    job->launcher = launcher_;
    job->environment = &environment_;
    job->maxBytes = limits.maxBytes >= 0 ? limits.maxBytes : maxAnswerBytes;
    job->deadlineMarginMs = deadlineMarginMs;
    job->pictureAllocationLimitMb = pictureAllocationLimitMb;
    job->pictureMaxPixels = pictureMaxPixels;
    job->pictureMaxScans = pictureMaxScans;
    auto option = [&arguments = job->arguments](const char* name, std::string value) {
        arguments.emplace_back(name);
        arguments.push_back(std::move(value));
    };
    option(frame::kUrl, url.toEncoded().toStdString());
    option(frame::kMaxBytes, std::to_string(job->maxBytes));
    option(frame::kStallMs, std::to_string(transferTimeoutMs));
    option(frame::kMaxHeaderBytes, std::to_string(maxHeaderBytes));
    option(frame::kParent, std::to_string(getpid()));
    for (const QString& origin : redirectOrigins(limits.redirectsWithin)) option(frame::kRedirectOrigin, origin.toStdString());
    job->request = request;
    jobs_.insert(job.get(), job);
    if (!limits.deadline.isForever()) {
        // The request ends at its deadline whatever its worker is doing; the worker sees the
        // same deadline, ends the program and lets go on its own.
        job->deadlineTimer = new QTimer(&context_);
        job->deadlineTimer->setSingleShot(true);
        job->deadlineTimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(job->deadlineTimer, &QTimer::timeout, &context_, [this, weak = std::weak_ptr<Job>(job)] {
            if (auto j = weak.lock()) expire(j);
        });
        job->deadlineTimer->start(std::chrono::milliseconds(std::max<qint64>(0, limits.deadline.remainingTime())));
    }
    job->thread = std::thread([this, job] {
        run(*job);
        // The last thing the worker does: this object outlives it (its destructor joins).
        QMetaObject::invokeMethod(&context_, [this, job] { complete(job); }, Qt::QueuedConnection);
    });
}

void FetchProcessClient::expire(const std::shared_ptr<Job>& job)
{
    if (job->request->isDone()) return;
    job->stop();
    job->request->finish(WebRequest::Result::ConnectionError, 0, QString::fromLatin1(frame::kTooLate));
    notify();
}

void FetchProcessClient::complete(const std::shared_ptr<Job>& job)
{
    if (!jobs_.remove(job.get())) return;
    if (job->thread.joinable()) job->thread.join();
    delete job->deadlineTimer;
    job->deadlineTimer = nullptr;
    if (job->request->isDone()) return; // ended at its deadline
    job->request->finish(job->result, job->code, job->error, std::move(job->body), std::move(job->picture));
    notify();
}

int jpegScanCount(const QByteArray& data)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype n = data.size();
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return -1;
    auto isRestart = [](uchar m) { return m >= 0xD0 && m <= 0xD7; };
    int scans = 0;
    for (qsizetype i = 2; i + 1 < n;) {
        // Bytes between segments and fill bytes are skipped, as the decoder skips them.
        if (p[i] != 0xFF || p[i + 1] == 0xFF) {
            ++i;
            continue;
        }
        const uchar marker = p[i + 1];
        i += 2;
        if (marker == 0xD9) break;                         // end of image
        if (marker == 0x01 || isRestart(marker)) continue; // no length of their own
        if (i + 1 >= n) break;
        const qsizetype length = (qsizetype(p[i]) << 8) | p[i + 1];
        if (length < 2) break;
        i += length;
        if (marker != 0xDA) continue;
        ++scans;
        // The scan's coded data runs to the next marker that is neither a stuffed zero nor
        // a restart.
        while (i + 1 < n && !(p[i] == 0xFF && p[i + 1] != 0x00 && !isRestart(p[i + 1]))) ++i;
    }
    return scans;
}

} // namespace platform
