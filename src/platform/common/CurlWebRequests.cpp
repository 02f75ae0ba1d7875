#include "CurlWebRequests.h"

#include <QIODevice>
#include <QImageReader>
#include <QTimer>
#include <atomic>
#include <cstring>
#include <curl/curl.h>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// A service that needs more hops than this to find its answer is not one to follow.
constexpr int kMaxRedirects = 5;

// The largest part of a picture of `size` that has the shape of `box`, around its centre.
QRect centredPart(QSize size, QSize box)
{
    const QSize part = box.scaled(size, Qt::KeepAspectRatio).boundedTo(size).expandedTo(QSize(1, 1));
    return {QPoint((size.width() - part.width()) / 2, (size.height() - part.height()) / 2), part};
}

bool largerThan(QSize size, QSize box) { return size.width() > box.width() || size.height() > box.height(); }

QString larger(qint64 bytes) { return QStringLiteral("the answer is larger than %1 bytes").arg(bytes); }

// libcurl's own start-up is not safe to run while another thread uses it: done once, on the
// main thread, before the first worker starts.
void initialiseCurlOnce()
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

} // namespace

struct CurlWebRequests::Job {
    // Set before the worker starts and only read after.
    QUrl url;
    WebLimits limits;
    bool image = false;
    int transferTimeoutMs = 0;
    qint64 maxHeaderBytes = 0;
    int pictureAllocationLimitMb = 0;
    qint64 pictureMaxPixels = 0;
    int pictureMaxScans = 0;

    // The main thread's.
    Request request;
    std::thread thread;
    QTimer* deadlineTimer = nullptr;

    // Both threads'.
    std::atomic<bool> stopped{false};
    std::mutex lock;
    CURLM* multi = nullptr; // the transfer under way, woken to see `stopped`

    // The worker's outcome, written before it hands the job back.
    WebRequest::Result result = WebRequest::Result::ConnectionError;
    int code = 0;
    QString error;
    QByteArray body;
    QImage picture;

    bool shouldStop() const { return stopped.load() || limits.deadline.hasExpired(); }
    QString stopReason() const { return stopped.load() ? QStringLiteral("aborted") : QStringLiteral("not finished in the time allowed"); }
    void stop()
    {
        stopped = true;
        const std::lock_guard guard(lock);
        if (multi) curl_multi_wakeup(multi);
    }
};

namespace {

using Job = CurlWebRequests::Job;

// One hop of a request: a GET of one address, without following its redirect.
struct Transfer {
    const Job* job = nullptr;
    QByteArray body;
    qint64 headerBytes = 0;
    QString refused; // why a callback cut the transfer off
    int code = 0;
    QString error; // empty: an answer came whole
    QUrl redirect; // where a redirect answer points
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (n == 0) return 0;
    if (t->job->shouldStop()) {
        t->refused = t->job->stopReason();
        return 0;
    }
    const qint64 max = t->job->limits.maxBytes;
    if (max >= 0 && t->body.size() + qint64(n) > max) {
        t->refused = larger(max);
        return 0;
    }
    t->body.append(data, qsizetype(n));
    return n;
}

size_t onHeader(char* /*data*/, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    t->headerBytes += qint64(n);
    if (t->headerBytes > t->job->maxHeaderBytes) {
        t->refused = QStringLiteral("the answer's header is larger than %1 bytes").arg(t->job->maxHeaderBytes);
        return n == 0 ? 1 : 0;
    }
    if (t->job->shouldStop()) {
        t->refused = t->job->stopReason();
        return n == 0 ? 1 : 0;
    }
    return n;
}

// Called as the transfer goes and at least once a second while it waits.
int onProgress(void* user, curl_off_t announced, curl_off_t, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transfer*>(user);
    if (t->job->shouldStop()) {
        t->refused = t->job->stopReason();
        return 1;
    }
    const qint64 max = t->job->limits.maxBytes;
    if (max >= 0 && qint64(announced) > max) {
        t->refused = QStringLiteral("the answer would be larger than %1 bytes").arg(max);
        return 1;
    }
    return 0;
}

Transfer transfer(Job& job, const QUrl& url)
{
    Transfer t;
    t.job = &job;
    const qint64 left = job.limits.deadline.isForever() ? -1 : job.limits.deadline.remainingTime();
    if (left == 0 || job.stopped) {
        t.error = job.stopReason();
        return t;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        t.error = QStringLiteral("no transfer could be set up");
        return t;
    }
    char errors[CURL_ERROR_SIZE] = {};
    const QByteArray address = url.toEncoded();
    curl_easy_setopt(easy, CURLOPT_URL, address.constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Redirects are put to the caller's limits before they are followed (see run()).
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // No proxy from the environment: the request goes where the game sends it.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errors);
    if (left > 0) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(left));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(left));
    }
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, long(std::max(1, job.transferTimeoutMs / 1000)));
    if (job.limits.maxBytes >= 0) curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(job.limits.maxBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

    // Through a multi handle, so that a request stopped from the main thread wakes its
    // worker at once instead of at the next progress call.
    CURLM* multi = curl_multi_init();
    curl_multi_add_handle(multi, easy);
    {
        const std::lock_guard guard(job.lock);
        job.multi = multi;
    }
    CURLcode done = CURLE_OK;
    bool ended = false;
    for (int running = 1; !job.shouldStop();) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        if (!running) break;
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued))
        if (message->msg == CURLMSG_DONE) {
            done = message->data.result;
            ended = true;
        }
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    t.code = int(code);
    char* location = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
        t.redirect = QUrl::fromEncoded(QByteArray(location));
    {
        const std::lock_guard guard(job.lock);
        job.multi = nullptr;
    }
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);

    if (!t.refused.isEmpty())
        t.error = t.refused;
    else if (!ended)
        t.error = job.stopReason();
    else if (done == CURLE_FILESIZE_EXCEEDED)
        t.error = QStringLiteral("the answer would be larger than %1 bytes").arg(job.limits.maxBytes);
    else if (done != CURLE_OK)
        t.error = QString::fromUtf8(errors[0] ? errors : curl_easy_strerror(done));
    return t;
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

// The whole request on its worker: the hops, then the picture.
void run(Job& job)
{
    auto fail = [&job](WebRequest::Result result, int code, QString why, QByteArray body = {}) {
        job.result = result;
        job.code = code;
        job.error = std::move(why);
        job.body = std::move(body);
    };
    QUrl url = job.url;
    for (int hop = 0;; ++hop) {
        Transfer t = transfer(job, url);
        if (!t.error.isEmpty()) return fail(WebRequest::Result::ConnectionError, 0, t.error);
        if (t.code >= 300 && t.code < 400 && !t.redirect.isEmpty()) {
            const QUrl target = url.resolved(t.redirect);
            if (!redirectAllowed(job.limits.redirectsWithin, target))
                return fail(WebRequest::Result::ConnectionError, t.code,
                            QStringLiteral("redirected away from the service: ") + target.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
            if (hop >= kMaxRedirects) return fail(WebRequest::Result::ConnectionError, t.code, QStringLiteral("too many redirects"));
            url = target;
            continue;
        }
        if (t.code >= 400) return fail(WebRequest::Result::ProtocolError, t.code, QStringLiteral("HTTP status %1").arg(t.code), std::move(t.body));
        // A redirect that points nowhere is no answer; nor is anything but a 2xx.
        if (t.code < 200 || t.code >= 300) return fail(WebRequest::Result::ConnectionError, t.code, QStringLiteral("no answer (status %1)").arg(t.code));
        if (!job.image) {
            job.result = WebRequest::Result::Success;
            job.code = t.code;
            job.body = std::move(t.body);
            return;
        }
        QImage picture;
        const QString why = decodePicture(job, t.body, picture);
        t.body = {}; // the request keeps the picture, not the body
        if (!why.isEmpty())
            return fail(job.shouldStop() ? WebRequest::Result::ConnectionError : WebRequest::Result::DataProcessingError, t.code, why);
        job.result = WebRequest::Result::Success;
        job.code = t.code;
        job.picture = std::move(picture);
        return;
    }
}

} // namespace

// A job lives in jobs_ from its start until its worker has ended and been joined; its request
// may be finished earlier, at the deadline.

CurlWebRequests::CurlWebRequests(QObject* parent) : WebRequests()
{
    setParent(parent);
    initialiseCurlOnce();
}

CurlWebRequests::~CurlWebRequests()
{
    const auto jobs = std::exchange(jobs_, {});
    for (const auto& job : jobs) job->stop();
    for (const auto& job : jobs) {
        if (job->thread.joinable()) job->thread.join();
        job->request->finish(WebRequest::Result::ConnectionError, 0, QStringLiteral("aborted"));
    }
}

int CurlWebRequests::inFlight() const
{
    int n = 0;
    for (const auto& job : jobs_) n += job->request->isDone() ? 0 : 1;
    return n;
}

WebRequests::Request CurlWebRequests::get(const QUrl& url, const WebLimits& limits, bool image)
{
    auto request = std::make_shared<WebRequest>(url);
    const QString scheme = url.scheme();
    QString refused;
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        refused = QStringLiteral("not an http or https address: ") + url.toString();
    else if (limits.deadline.hasExpired())
        refused = QStringLiteral("no time left for the request");
    if (!refused.isEmpty()) {
        request->finish(WebRequest::Result::ConnectionError, 0, refused);
        // Still reported from the event loop, as every other outcome is.
        QTimer::singleShot(0, this, [this] { emit finished(); });
        return request;
    }

    auto job = std::make_shared<Job>();
    job->url = url;
    job->limits = limits;
    job->image = image;
    job->transferTimeoutMs = transferTimeoutMs;
    job->maxHeaderBytes = maxHeaderBytes;
    job->pictureAllocationLimitMb = pictureAllocationLimitMb;
    job->pictureMaxPixels = pictureMaxPixels;
    job->pictureMaxScans = pictureMaxScans;
    job->request = request;
    jobs_.insert(job.get(), job);
    if (!limits.deadline.isForever()) {
        // The request ends at its deadline whatever its worker is doing; the worker sees the
        // same deadline and lets go on its own.
        job->deadlineTimer = new QTimer(this);
        job->deadlineTimer->setSingleShot(true);
        job->deadlineTimer->setTimerType(Qt::PreciseTimer);
        connect(job->deadlineTimer, &QTimer::timeout, this, [this, weak = std::weak_ptr<Job>(job)] {
            if (auto j = weak.lock()) expire(j);
        });
        job->deadlineTimer->start(std::chrono::milliseconds(std::max<qint64>(0, limits.deadline.remainingTime())));
    }
    job->thread = std::thread([this, job] {
        run(*job);
        // The last thing the worker does: this object outlives it (its destructor joins).
        QMetaObject::invokeMethod(this, [this, job] { complete(job); }, Qt::QueuedConnection);
    });
    return request;
}

void CurlWebRequests::expire(const std::shared_ptr<Job>& job)
{
    if (job->request->isDone()) return;
    job->stop();
    job->request->finish(WebRequest::Result::ConnectionError, 0, QStringLiteral("not finished in the time allowed"));
    emit finished();
}

void CurlWebRequests::complete(const std::shared_ptr<Job>& job)
{
    if (!jobs_.remove(job.get())) return;
    if (job->thread.joinable()) job->thread.join();
    delete job->deadlineTimer;
    job->deadlineTimer = nullptr;
    if (job->request->isDone()) return; // ended at its deadline
    job->request->finish(job->result, job->code, job->error, std::move(job->body), std::move(job->picture));
    emit finished();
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
