/*
 * Opens the web client from a separately loaded module and passes requests to it. Each request
 * first joins waiting_; unless held, openAndStart() opens the client if that was not yet tried,
 * then hands over the whole list. Without a client, the requests fail later from the event loop.
 * Either way finished() tells the listeners.
 */
#include "WebModule.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

// The module's file name (set by the build; this is the usual one).
#ifndef ODDWORD_WEB_MODULE
#define ODDWORD_WEB_MODULE "oddword-curl-web.so"
#endif

Q_LOGGING_CATEGORY(lcWebModule, "oddword.web", QtInfoMsg)

namespace platform {

QStringList webModuleCandidates(const QString& binaryDir)
{
    return moduleCandidates(binaryDir, QStringLiteral(ODDWORD_WEB_MODULE));
}

std::unique_ptr<WebClient> openWebClientFrom(const QStringList& modules)
{
    QStringList problems;
    // moduleEntry returns an untyped address; the cast is sound only while the versioned entry
    // name matches this signature.
    if (auto entry = reinterpret_cast<WebModuleEntry>(moduleEntry(modules, kWebModuleEntry, problems))) {
        if (WebClient* client = entry()) return std::unique_ptr<WebClient>(client);
        problems.append(QStringLiteral("the module did not start"));
    }
    if (problems.isEmpty()) problems.append(QStringLiteral("%1 not found").arg(QStringLiteral(ODDWORD_WEB_MODULE)));
    qCInfo(lcWebModule, "no house ad: %s", qPrintable(problems.join(QStringLiteral("; "))));
    return nullptr;
}

LateWebRequests::LateWebRequests()
    : LateWebRequests([] { return openWebClientFrom(webModuleCandidates(QCoreApplication::applicationDirPath())); })
{
}

LateWebRequests::LateWebRequests(Opener open) : open_(std::move(open)) {}

LateWebRequests::LateWebRequests(std::unique_ptr<WebClient> client) { adopt(std::move(client)); }

LateWebRequests::~LateWebRequests()
{
    // Requests under way end in the client's own teardown; those still waiting end here.
    for (const Waiting& w : std::exchange(waiting_, {}))
        w.request->finish(WebRequest::Result::ConnectionError, 0, QStringLiteral("aborted"));
    // onFinished captures this object, so the client goes while the other members still exist.
    client_.reset();
}

void LateWebRequests::adopt(std::unique_ptr<WebClient> client)
{
    // Set even for a null client: opening is tried once, and later requests fail without searching
    // for the module again.
    opened_ = true;
    client_ = std::move(client);
    if (client_) client_->onFinished = [this] { emit finished(); };
}

// Counts requests still queued here plus those the client has started; a handed-over request has
// left waiting_, so none counts twice.
int LateWebRequests::inFlight() const { return int(waiting_.size()) + (client_ ? client_->inFlight() : 0); }

WebRequests::Request LateWebRequests::get(const QUrl& url, const WebLimits& limits, bool image)
{
    auto request = std::make_shared<WebRequest>(url);
    waiting_.append({request, limits, image});
    if (!held_) openAndStart();
    return request;
}

void LateWebRequests::release()
{
    held_ = false;
    // With nothing waiting the client stays closed, and the first later get() opens it.
    if (!waiting_.isEmpty()) openAndStart();
}

void LateWebRequests::openAndStart()
{
    if (!opened_) adopt(open_ ? open_() : nullptr);
    // Emptied before any request starts, so a get() made meanwhile queues into a fresh list and
    // nothing is started twice.
    const auto waiting = std::exchange(waiting_, {});
    if (client_) {
        for (const Waiting& w : waiting) client_->get(w.request, w.limits, w.image);
        return;
    }
    // Still reported from the event loop, as every other outcome is.
    QTimer::singleShot(0, this, [this, waiting] { fail(waiting); });
}

// Emits finished() once for the whole batch, after every request in it has its result.
void LateWebRequests::fail(const QList<Waiting>& requests)
{
    for (const Waiting& w : requests) w.request->finish(WebRequest::Result::ConnectionError, 0, QStringLiteral("no web client"));
    emit finished();
}

} // namespace platform
