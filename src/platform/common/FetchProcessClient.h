#pragma once
#include <QHash>
#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "platform/common/LateWebRequests.h"

namespace platform {

// Each request a run of the fetch program (oddword-fetch, FetchFrame.h) as a child process,
// started with posix_spawn (the game is not forked: its memory is not copied, nor its open
// files, nor its proxy settings), and read on a worker thread of its own that hands the
// outcome to the main thread. The program keeps what the server sends within the request's
// limits; the worker keeps what the program sends within them too, and ends the program at
// the deadline (a little after, should the main thread be busy), when the request is given up
// and when the client goes: killed and reaped, nothing of it left running. A picture is
// decoded on the worker, so neither a slow transfer nor a slow decode can hold up the
// screens, and the decode stops at the request's deadline as well.
class FetchProcessClient final : public WebClient {
public:
    // `launcher`: a command the program is started under (its words, the program's path
    // and options after them), for a build run under an emulator; empty: none.
    explicit FetchProcessClient(QString program, QStringList launcher = emulator());
    // Requests still under way end as connection errors; their programs are killed and their
    // workers joined.
    ~FetchProcessClient() override;
    FetchProcessClient(const FetchProcessClient&) = delete;
    FetchProcessClient& operator=(const FetchProcessClient&) = delete;

    void get(const std::shared_ptr<WebRequest>& request, const WebLimits& limits, bool image) override;
    int inFlight() const override;
    // Workers whose thread has not ended yet (a request past its deadline still counts until
    // its worker has reaped its program and let go of what it held).
    int workers() const { return int(jobs_.size()); }
    // The emulator a cross-built game runs under, from ODDWORD_EMULATOR (its words apart):
    // an emulated process cannot start a program of its own architecture directly.
    static QStringList emulator();

    // A request that transfers nothing for this long ends as a connection error.
    int transferTimeoutMs = 30000;
    // All the header lines of one answer together; a longer header is cut off (libcurl
    // itself refuses a single line over 100 KB).
    qint64 maxHeaderBytes = 64 * 1024;
    // The largest body taken from a request that sets no limit of its own.
    qint64 maxAnswerBytes = qint64(64) << 20;
    // How long after the request's deadline the worker waits for the program to end on its
    // own before it kills it (the main thread ends the request at the deadline itself).
    int deadlineMarginMs = 500;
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
    void notify() const
    {
        if (onFinished) onFinished();
    }
    void complete(const std::shared_ptr<Job>& job);
    void expire(const std::shared_ptr<Job>& job);

    // What the timers and the workers' hand-overs run on: the main thread's.
    QObject context_;
    QHash<Job*, std::shared_ptr<Job>> jobs_;
    QString program_;
    std::vector<std::string> launcher_;
    // The program's environment: the game's, without proxy settings.
    std::vector<std::string> environment_;
};

// The number of scans (start-of-scan markers) in a JPEG file, found by walking its segments
// without decoding anything; -1 when `data` is not a JPEG.
int jpegScanCount(const QByteArray& data);

} // namespace platform
