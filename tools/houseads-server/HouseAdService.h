#pragma once
// The house-ad service's answers, from a folder of records and pictures:
//
//   GET appinfo?bundle_identifier=B&os=O&lang=L  the app-info record to show to app B on
//                                                system O in language L (JSON, all strings)
//   GET appimage/ID                              the picture ID
//   GET health                                   {"service":"oddword-houseads"}: tells the
//                                                scripts that start it that this port is ours
//
// The folder holds records/*.json and images/ID.png (or .jpg, .jpeg, .gif, .webp). A record:
//
//   {
//     "advertised_bundle_identifier": "example.other",   the advertised app (never shown to itself)
//     "os":   ["Android", "iOS"],                       optional: only to these systems
//     "lang": ["Japanese"],                              optional: only in these languages
//     "appinfo": { "title": "...", "is_open": "1", ... } what the app receives, as it is
//   }
//
// Of pictures of one ID in several formats, the first in that order is sent. The first
// record (by file name) that fits the request is sent; when none fits, a record
// that switches the house ad off ({"is_open": "0"}). Files are read on every request, so
// an edited record counts at once; a file whose real path lies outside its folder (a link
// to elsewhere, or in a subfolder that is a link to elsewhere) is never read.
#include <QFileInfo>
#include <QJsonObject>
#include <QString>

#include "LoopbackHttpServer.h"

class HouseAdService {
public:
    // Every request reads its files whole, and every open connection may hold an answer: a
    // file larger than these is not read (the game takes a record of at most 16 KiB and a
    // picture of at most 4 MiB).
    static constexpr qint64 RecordFileMaxBytes = 64 * 1024;
    static constexpr qint64 PictureMaxBytes = 4 * 1024 * 1024;

    explicit HouseAdService(QString folder) : folder_(std::move(folder)) {}
    const QString& folder() const { return folder_; }

    LoopbackHttpServer::Reply answer(const QByteArray& method, const QUrl& url) const;

    // Whether the file's real path, links resolved, lies in the folder's `subfolder`
    // ("records", "images"): only such files are read.
    bool holds(const QFileInfo& file, const QString& subfolder) const;

    // A picture identifier the service serves: letters, digits, '.', '_' and '-', not
    // starting with a dot, at most 100 characters (so it can never name a path).
    static bool isPictureId(const QString& id);
    // The file names that can answer appimage/ID, in the order they are tried: the
    // picture ID with each picture extension, then ID itself (an ID that names its
    // extension). The nginx configuration tries the same names in the same order.
    static QStringList pictureCandidates(const QString& id);
    // The content type a picture file of this extension is sent with; empty: not a picture.
    static QByteArray pictureType(const QString& suffix);

    // The health answer's body, the same from every server of the records.
    static QJsonObject healthRecord();

private:
    LoopbackHttpServer::Reply appInfo(const QUrl& url) const;
    LoopbackHttpServer::Reply appImage(const QString& id) const;

    QString folder_;
};
