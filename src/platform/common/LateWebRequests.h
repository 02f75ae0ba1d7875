#pragma once
// The house ad's web requests go over libcurl, and libcurl brings its TLS stack (libcrypto,
// GnuTLS, p11-kit and more): some 27 libraries and 8 MB resident, which the game would carry
// from its first request to its end. So no request runs in the game: each one is a child
// process of its own, the fetch program oddword-fetch (FetchProgram.cpp, built by
// cmake/FetchProgram.cmake), which the game's client (FetchProcessClient.h) starts, reads and
// reaps; the libraries leave with it as soon as the request is over. Requests start at the
// game's first request, or, in the windowed program, once the first picture is on the screen,
// whichever is later. Without the program there is no house ad: every request ends as a
// connection error and one line says why.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "services/WebRequests.h"

namespace platform {

// What performs the requests (the fetch program's client; the tests' own).
class WebClient {
public:
    virtual ~WebClient() = default;
    // Starts a GET of `request`'s address under `limits`; `image`: its body is decoded into
    // a picture. The outcome is set on the main thread, never within this call, and
    // `onFinished` is called after it.
    virtual void get(const std::shared_ptr<WebRequest>& request, const WebLimits& limits, bool image) = 0;
    // Requests started and not yet finished.
    virtual int inFlight() const = 0;

    std::function<void()> onFinished;
};

// Where the fetch program is looked for, in order, for a program in `binaryDir`: beside it
// (the build tree), then in the game's library folder once installed.
QStringList fetchProgramCandidates(const QString& binaryDir);

// The client over the first of `programs` that is there to be run; null when none is, and
// one line on stderr says so.
std::unique_ptr<WebClient> openFetchClient(const QStringList& programs);

// Web requests over a client that is opened late: at the first request, or, while held,
// at the release, when the requests made meanwhile start (the game never waits on a
// request, and a fetch started in the game's first second would compete with it). Should it not open, every
// request ends as a connection error (from the event loop, as every outcome is reported).
class LateWebRequests final : public WebRequests {
    Q_OBJECT
public:
    using Opener = std::function<std::unique_ptr<WebClient>()>;
    // The fetch program's client, the program looked for where the running program's is.
    LateWebRequests();
    explicit LateWebRequests(Opener open);
    // A client that is open already (the tests' own).
    explicit LateWebRequests(std::unique_ptr<WebClient> client);
    ~LateWebRequests() override;

    Request getText(const QUrl& url, const WebLimits& limits = {}) override { return get(url, limits, false); }
    Request getImage(const QUrl& url, const WebLimits& limits = {}) override { return get(url, limits, true); }
    int inFlight() const override;

    // Requests wait, and the client stays closed, until release(): the game never waits on
    // a request, so nothing is lost by starting them a moment later.
    void hold() { held_ = true; }
    // Opens the client if a request waits for it, and starts what waits.
    void release();

    // The client, once opened.
    WebClient* client() const { return client_.get(); }

private:
    struct Waiting {
        Request request;
        WebLimits limits;
        bool image = false;
    };
    Request get(const QUrl& url, const WebLimits& limits, bool image);
    void adopt(std::unique_ptr<WebClient> client);
    void openAndStart();
    void fail(const QList<Waiting>& requests);

    Opener open_;
    std::unique_ptr<WebClient> client_;
    bool opened_ = false;
    bool held_ = false;
    QList<Waiting> waiting_;
};

} // namespace platform
