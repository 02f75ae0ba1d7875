#pragma once
#include <QHash>

#include "platform/WebRequests.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace platform {

// Over Qt Network. Requests carry no headers, cookies or cache of the game's own; a request
// that transfers nothing for `transferTimeoutMs` ends as a connection error, so a stalled
// server cannot leave a request under way for ever.
class NetworkWebRequests final : public WebRequests {
    Q_OBJECT
public:
    explicit NetworkWebRequests(QObject* parent = nullptr);
    // Requests still under way end as connection errors.
    ~NetworkWebRequests() override;

    Request getText(const QUrl& url, const WebLimits& limits = {}) override { return get(url, limits, false); }
    Request getImage(const QUrl& url, const WebLimits& limits = {}) override { return get(url, limits, true); }
    int inFlight() const override { return int(pending_.size()); }

    int transferTimeoutMs = 30000;
    // A picture whose decoding would take more memory than this is refused.
    int pictureAllocationLimitMb = 128;
    // So is one of more pixels than this, before it is decoded: decoding takes time in
    // proportion to its pixels, even when it is decoded small, on the main thread, and a
    // few kilobytes of PNG can claim a picture of a billion pixels.
    qint64 pictureMaxPixels = 4096 * 4096;

private:
    struct Pending {
        Request request;
        WebLimits limits;
        bool image = false;
        QByteArray body; // gathered as it arrives, so its size is known at every step
    };

    Request get(const QUrl& url, const WebLimits& limits, bool image);
    void onReadyRead(QNetworkReply* reply);
    void onReplyFinished(QNetworkReply* reply);
    // Ends a request under way: its transfer is cut off and it finishes as a connection error.
    void cutOff(QNetworkReply* reply, const QString& why);
    QImage decodePicture(const QByteArray& body, QSize box) const;

    QNetworkAccessManager* manager_;
    QHash<QNetworkReply*, Pending> pending_;
};

} // namespace platform
