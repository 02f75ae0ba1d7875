/*
 * Queues GET requests and passes them to a client that is opened at most once, on first need. A
 * request joins the waiting list; unless a hold is on, the list is handed over at once, otherwise
 * release() does it. The default opener runs the first candidate path that is an executable file.
 * Without a client the batch fails on a later turn of the event loop, as do later batches.
 */
#include "LateWebRequests.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>

#include "FetchProcessClient.h"

// The program's file name, and its folder as seen from the binary's once installed (set by
// the build; these are the usual ones).
#ifndef ODDWORD_FETCH_PROGRAM
#define ODDWORD_FETCH_PROGRAM "oddword-fetch"
#endif
#ifndef ODDWORD_FETCH_FROM_BIN
#define ODDWORD_FETCH_FROM_BIN "../lib/oddword"
#endif

Q_LOGGING_CATEGORY(lcWebRequests, "oddword.web", QtInfoMsg)

namespace platform {

QStringList fetchProgramCandidates(const QString& binaryDir)
{
    const QDir bin(binaryDir);
    const QString file = QStringLiteral(ODDWORD_FETCH_PROGRAM);
    // With the binary in /usr/bin and the usual folder, the second path is
    // /usr/lib/oddword/oddword-fetch: cleanPath folds the "..".
    return {bin.absoluteFilePath(file), QDir::cleanPath(bin.absoluteFilePath(QStringLiteral(ODDWORD_FETCH_FROM_BIN "/") + file))};
}

std::unique_ptr<WebClient> openFetchClient(const QStringList& programs)
{
    for (const QString& path : programs) {
        const QFileInfo program(path);
        // Folders can carry execute permission too, hence isFile().
        if (program.isFile() && program.isExecutable()) return std::make_unique<FetchProcessClient>(program.absoluteFilePath());
    }
    qCInfo(lcWebRequests, "no house ad: %s not found", ODDWORD_FETCH_PROGRAM);
    return nullptr;
}

// The search runs inside the opener, so the application object must exist by the first opening,
// not at construction.
LateWebRequests::LateWebRequests()
    : LateWebRequests([] { return openFetchClient(fetchProgramCandidates(QCoreApplication::applicationDirPath())); })
{
}

LateWebRequests::LateWebRequests(Opener open) : open_(std::move(open)) {}

LateWebRequests::LateWebRequests(std::unique_ptr<WebClient> client) { adopt(std::move(client)); }

LateWebRequests::~LateWebRequests()
{
    // Requests under way end in the client's own teardown; those still waiting end here.
    for (const Waiting& w : std::exchange(waiting_, {}))
        w.request->finish(WebRequest::Result::ConnectionError, 0, QStringLiteral("aborted"));
    // Reset here, not left to member destruction, so that an onFinished during the teardown still
    // finds the whole object.
    client_.reset();
}

void LateWebRequests::adopt(std::unique_ptr<WebClient> client)
{
    // Set for a null client too: a failed opening is not tried again.
    opened_ = true;
    client_ = std::move(client);
    if (client_) client_->onFinished = [this] { emit finished(); };
}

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
    if (!waiting_.isEmpty()) openAndStart();
}

void LateWebRequests::openAndStart()
{
    if (!opened_) adopt(open_ ? open_() : nullptr);
    const auto waiting = std::exchange(waiting_, {});
    if (client_) {
        for (const Waiting& w : waiting) client_->get(w.request, w.limits, w.image);
        return;
    }
    // Still reported from the event loop, as every other outcome is.
    QTimer::singleShot(0, this, [this, waiting] { fail(waiting); });
}

void LateWebRequests::fail(const QList<Waiting>& requests)
{
    // The whole batch has its outcome before the single finished() signal.
    for (const Waiting& w : requests) w.request->finish(WebRequest::Result::ConnectionError, 0, QStringLiteral("no web client"));
    emit finished();
}

} // namespace platform
