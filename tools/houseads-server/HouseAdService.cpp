/*
 * Serves house-ad records and pictures from a folder on disk in answer to GET requests. answer()
 * chooses the route from the path; appInfo() walks the records for the first that fits, and
 * appImage() looks an identifier up in the folder's listing. Both pass a file through holds()
 * before opening it and read at most one byte more than its size limit. An unusable record is
 * skipped in favour of the next, while a chosen picture that cannot be read ends the request with
 * an error. The folder path is the only state of an instance, and requests do not change it.
 */
#include "HouseAdService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

using Reply = LoopbackHttpServer::Reply;

Reply text(int status, const char* message) { return {status, "text/plain; charset=utf-8", QByteArray(message) + '\n'}; }

Reply json(const QJsonObject& object) { return {200, "application/json; charset=utf-8", QJsonDocument(object).toJson(QJsonDocument::Compact)}; }

// An absent list lets everything through; a list holds the value or refuses it.
bool listAllows(const QJsonValue& list, const QString& value)
{
    if (list.isUndefined() || list.isNull()) return true;
    // A bare string counts as a list of one. Matching is exact, so "ios" does not fit "iOS"; an
    // empty array or a value of another type refuses everyone.
    if (list.isString()) return list.toString() == value;
    return list.isArray() && list.toArray().contains(QJsonValue(value));
}

// Keys are lower case, so callers lower the suffix before they look it up.
const QHash<QString, QByteArray>& pictureTypes()
{
    static const QHash<QString, QByteArray> types = {
        {QStringLiteral("png"), "image/png"},   {QStringLiteral("jpg"), "image/jpeg"},  {QStringLiteral("jpeg"), "image/jpeg"},
        {QStringLiteral("gif"), "image/gif"},   {QStringLiteral("webp"), "image/webp"},
    };
    return types;
}

} // namespace

QJsonObject HouseAdService::healthRecord() { return {{QStringLiteral("service"), QStringLiteral("oddword-houseads")}}; }

bool HouseAdService::holds(const QFileInfo& file, const QString& subfolder) const
{
    // Empty when the file does not exist or is a link that leads nowhere, which the check below
    // refuses.
    const QString real = file.canonicalFilePath();
    // The subfolder is named under the folder's real path, never resolved itself: a
    // subfolder that is a link leads elsewhere.
    const QString root = QDir(folder_).canonicalPath();
    // The closing '/' keeps out neighbours that share a prefix: without it, a file in "images-old"
    // would pass as one in "images".
    return !real.isEmpty() && !root.isEmpty() && real.startsWith(root + QLatin1Char('/') + subfolder + QLatin1Char('/'));
}

bool HouseAdService::isPictureId(const QString& id)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]{0,99}$"));
    return allowed.match(id).hasMatch();
}

Reply HouseAdService::answer(const QByteArray& method, const QUrl& url) const
{
    if (method != "GET") return text(405, "only GET is served");
    // Split the path as sent, so an encoded '/' stays inside its segment.
    const QStringList segments = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
    // The path's leading '/' gives an empty first segment: "/appinfo" splits into two parts and
    // "/appimage/ID" into three. A trailing slash adds a part, so "/appinfo/" is not found.
    if (segments.size() == 2 && segments[1] == QLatin1String("appinfo")) return appInfo(url);
    if (segments.size() == 2 && segments[1] == QLatin1String("health")) return json(healthRecord());
    // Decoding comes after the split: "/appimage/a%2Fb" still has three segments, and its
    // identifier "a/b" is then refused by isPictureId().
    if (segments.size() == 3 && segments[1] == QLatin1String("appimage"))
        return appImage(QUrl::fromPercentEncoding(segments[2].toLatin1()));
    return text(404, "not found");
}

Reply HouseAdService::appInfo(const QUrl& url) const
{
    const QUrlQuery query(url);
    // Only presence is required here; a key with an empty value passes.
    for (const char* key : {"bundle_identifier", "os", "lang"})
        if (!query.hasQueryItem(QLatin1String(key))) return text(400, "appinfo needs bundle_identifier, os and lang");
    const QString bundle = query.queryItemValue(QStringLiteral("bundle_identifier"), QUrl::FullyDecoded);
    const QString os = query.queryItemValue(QStringLiteral("os"), QUrl::FullyDecoded);
    const QString lang = query.queryItemValue(QStringLiteral("lang"), QUrl::FullyDecoded);

    const QDir records(QDir(folder_).filePath(QStringLiteral("records")));
    // Sorting by name settles which record wins when several fit: "10.json" is tried before
    // "20.json".
    for (const QFileInfo& file : records.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        if (!holds(file, QStringLiteral("records"))) continue;
        QFile f(file.filePath());
        if (!f.open(QIODevice::ReadOnly)) continue;
        // The extra byte tells a file exactly at the limit, which is accepted, from a longer one.
        const QByteArray content = f.read(RecordFileMaxBytes + 1);
        if (content.size() > RecordFileMaxBytes) continue; // not a record: never held whole
        // Broken JSON, or JSON that is not an object, gives an empty object here, and the next
        // check skips it.
        const QJsonObject record = QJsonDocument::fromJson(content).object();
        if (!record.value(QStringLiteral("appinfo")).isObject()) continue;
        if (record.value(QStringLiteral("advertised_bundle_identifier")).toString() == bundle) continue;
        if (!listAllows(record.value(QStringLiteral("os")), os) || !listAllows(record.value(QStringLiteral("lang")), lang)) continue;
        return json(record.value(QStringLiteral("appinfo")).toObject());
    }
    // Also the answer when the records folder is missing, since its listing is then empty.
    return json({{QStringLiteral("is_open"), QStringLiteral("0")}});
}

QByteArray HouseAdService::pictureType(const QString& suffix) { return pictureTypes().value(suffix.toLower()); }

QStringList HouseAdService::pictureCandidates(const QString& id)
{
    QStringList names;
    // The order is spelled out because the hash in pictureTypes() has none. A new format has to be
    // added in both places.
    for (const char* suffix : {"png", "jpg", "jpeg", "gif", "webp"}) names.append(id + QLatin1Char('.') + QLatin1String(suffix));
    names.append(id);
    return names;
}

Reply HouseAdService::appImage(const QString& id) const
{
    if (!isPictureId(id)) return text(404, "no such picture");
    const QDir images(QDir(folder_).filePath(QStringLiteral("images")));
    // Only names found in the folder are opened: the identifier is matched, never joined.
    // Of several pictures of one name the first in the order of pictureCandidates is sent,
    // which is the order the published site's nginx configuration tries them in.
    QHash<QString, QFileInfo> present;
    // Names are matched with their case: "cat.PNG" on disk is not found by the ID "cat", but it is
    // by "cat.PNG", as its suffix is lowered below.
    for (const QFileInfo& file : images.entryInfoList(QDir::Files, QDir::Name)) present.insert(file.fileName(), file);
    for (const QString& name : pictureCandidates(id)) {
        const auto found = present.constFind(name);
        if (found == present.cend()) continue;
        const QFileInfo& file = *found;
        const QString suffix = file.suffix().toLower();
        // This decides for the bare ID, the last candidate: "notes.txt" or a name without an
        // extension is not sent, even if such a file exists.
        if (!pictureTypes().contains(suffix)) continue;
        if (!holds(file, QStringLiteral("images"))) continue;
        QFile f(file.filePath());
        // The first candidate to get this far settles the answer: if it fails to open or is too
        // large, the other formats are not tried.
        if (!f.open(QIODevice::ReadOnly)) return text(500, "the picture cannot be read");
        QByteArray content = f.read(PictureMaxBytes + 1);
        if (content.size() > PictureMaxBytes) return text(500, "the picture is larger than the game takes");
        return {200, pictureTypes().value(suffix), std::move(content)};
    }
    return text(404, "no such picture");
}
