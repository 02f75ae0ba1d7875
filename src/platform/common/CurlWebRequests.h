#pragma once
#include <QHash>
#include <memory>

#include "services/WebRequests.h"

namespace platform {

// Over libcurl, each request on a worker thread of its own, its outcome handed to the main
// thread. What the server sends is bounded whatever it does: headers (a line and all of
// them), body, time, redirects and protocols (http and https only). A picture is decoded on
// the worker too, so neither a slow transfer nor a slow decode can hold up the screens, and
// both stop at the request's deadline: the worker aborts, frees what it holds and ends.
// Requests carry no cookies, cache or proxy of the game's own.
class CurlWebRequests final : public WebRequests {
    Q_OBJECT
public:
    explicit CurlWebRequests(QObject* parent = nullptr);
    // Requests still under way end as connection errors; their workers stop and are joined.
    ~CurlWebRequests() override;

    Request getText(const QUrl& url, const WebLimits& limits = {}) override { return get(url, limits, false); }
    Request getImage(const QUrl& url, const WebLimits& limits = {}) override { return get(url, limits, true); }
    int inFlight() const override;
    // Workers whose thread has not ended yet (a request past its deadline still counts until
    // its worker has let go of what it held).
    int workers() const { return int(jobs_.size()); }

    // A request that transfers nothing for this long ends as a connection error.
    int transferTimeoutMs = 30000;
    // All the header lines of one answer together; a longer header is cut off (libcurl
    // itself refuses a single line over 100 KB).
    qint64 maxHeaderBytes = 64 * 1024;
    // A picture whose decoding would take more memory than this is refused.
    int pictureAllocationLimitMb = 128;
    // So is one of more pixels than this, before it is decoded: decoding takes time in
    // proportion to its pixels, even when it is decoded small, and a few kilobytes of PNG
    // can claim a picture of a billion pixels.
    qint64 pictureMaxPixels = 4096 * 4096;
    // And a JPEG of more scans than this: each scan of a progressive JPEG visits every block
    // of the picture, so a few bytes a scan buy a decode of minutes. A real progressive
    // JPEG has about ten.
    int pictureMaxScans = 100;

    struct Job;

private:
    Request get(const QUrl& url, const WebLimits& limits, bool image);
    void complete(const std::shared_ptr<Job>& job);
    void expire(const std::shared_ptr<Job>& job);

    QHash<Job*, std::shared_ptr<Job>> jobs_;
};

// The number of scans (start-of-scan markers) in a JPEG file, found by walking its segments
// without decoding anything; -1 when `data` is not a JPEG.
int jpegScanCount(const QByteArray& data);

} // namespace platform
