#pragma once
// The house ad's web requests go over libcurl, and libcurl brings its TLS stack (libcrypto,
// GnuTLS, p11-kit and more): linked into the program, all of it would load before main and
// weigh on every launch. So the libcurl client is a module of its own
// (CurlWebClient.cpp, built by cmake/WebModule.cmake) that the program opens a moment
// at the game's first request, or, in the windowed program, once the first picture is on
// the screen, whichever is later. Without the
// module, or without its libraries on the machine, there is no house ad: every request
// ends as a connection error and one line says why.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "LateModule.h"
#include "services/WebRequests.h"

namespace platform {

// What crosses between program and module: no Qt object of the game's own (the module
// has no copy of WebRequests' meta-object to share), only this plain interface.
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

// What the module exports under kWebModuleEntry: a new client, owned by the caller; null
// when it cannot work (libcurl fails to start).
using WebModuleEntry = WebClient* (*)();
// The name carries the version of what crosses (WebClient, WebRequest, WebLimits and this
// signature): raise it with any change to them, so that a module left over from another
// build offers nothing by this name rather than a table that no longer matches.
#define ODDWORD_WEB_MODULE_ENTRY oddwordOpenWeb_v1
inline constexpr char kWebModuleEntry[] = ODDWORD_STRINGIFY(ODDWORD_WEB_MODULE_ENTRY);

// Where the module is looked for, in order, for a program in `binaryDir`: beside it (the
// build tree), then in the program's library folder once installed.
QStringList webModuleCandidates(const QString& binaryDir);

// The client of the first of `modules` that loads; null when none does, and one line on
// stderr says why.
std::unique_ptr<WebClient> openWebClientFrom(const QStringList& modules);

// Web requests over a client that is opened late: at the first request, or, while held,
// at the release, when the requests made meanwhile start. Should it not open, every
// request ends as a connection error (from the event loop, as every outcome is reported).
class LateWebRequests final : public WebRequests {
    Q_OBJECT
public:
    using Opener = std::function<std::unique_ptr<WebClient>()>;
    // The module's client, looked for where the running program's module is.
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
