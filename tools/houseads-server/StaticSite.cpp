#include "StaticSite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>
#include <set>

#include "HouseAdService.h"

namespace {

// The first character must be a letter or digit, which keeps out "..", the "_any" folder and the
// "-" used to ask for unnamed values, so no record can collide with those. An empty string fails
// too.
bool isPlainValue(const QString& value)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,99}$"));
    return plain.match(value).hasMatch();
}

// The values of a record's list member ("os", "lang"): a string or an array of strings.
QStringList listValues(const QJsonValue& list)
{
    // A missing member, or one that is neither string nor array, gives an empty list and names
    // nothing. An array element that is not a string becomes an empty string, which isPlainValue
    // then refuses, so the whole record is skipped.
    if (list.isString()) return {list.toString()};
    QStringList values;
    for (const QJsonValue& v : list.toArray()) values.append(v.toString());
    return values;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QDir().mkpath(QFileInfo(path).path());
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed or short
    // write leaves an earlier file as it was. A folder that could not be made shows up here as a
    // failed open.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
    *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return false;
}

// An nginx map from a request value to its folder name: exact, case-sensitive matches.
QByteArray nginxMap(const char* argument, const char* variable, const std::set<QString>& values)
{
    // Plain strings in an nginx map are compared without regard to case, hence the anchored "~"
    // patterns. The value a.b-c gives the pattern ^a\.b\-c$ and the folder a.b-c. Latin-1 loses
    // nothing because isPlainValue lets through ASCII only.
    QByteArray map = QByteArray("map $arg_") + argument + " $" + variable + " {\n    default " + kStaticSiteAnyValue.toLatin1() + ";\n";
    for (const QString& v : values)
        map += "    \"~^" + QRegularExpression::escape(v).toLatin1() + "$\" " + v.toLatin1() + ";\n";
    return map + "}\n";
}

} // namespace

StaticSiteReport publishStaticSite(const HouseAdService& service, const QString& outDir)
{
    StaticSiteReport report;
    const QDir folder(service.folder());
    std::set<QString> bundles, systems, languages;
    const QDir records(folder.filePath(QStringLiteral("records")));
    for (const QFileInfo& file : records.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        if (!service.holds(file, QStringLiteral("records"))) continue; // the service never reads it
        QFile f(file.filePath());
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QJsonObject record = QJsonDocument::fromJson(f.readAll()).object();
        if (!record.value(QStringLiteral("appinfo")).isObject()) continue; // the service skips it too
        QStringList named = listValues(record.value(QStringLiteral("os"))) + listValues(record.value(QStringLiteral("lang")));
        const QString bundle = record.value(QStringLiteral("advertised_bundle_identifier")).toString();
        if (!bundle.isEmpty()) named.append(bundle);
        bool plain = true;
        for (const QString& v : named) plain = plain && isPlainValue(v);
        if (!plain) {
            report.notes.append(QStringLiteral("%1: skipped, it names a value that cannot be a folder name").arg(file.fileName()));
            continue;
        }
        if (!bundle.isEmpty()) bundles.insert(bundle);
        for (const QString& v : listValues(record.value(QStringLiteral("os")))) systems.insert(v);
        for (const QString& v : listValues(record.value(QStringLiteral("lang")))) languages.insert(v);
    }

    // A value no record names stands for all such values: it answers as they all do.
    const QString other = QStringLiteral("-");
    const auto withAny = [&](const std::set<QString>& named) {
        std::vector<std::pair<QString, QString>> classes; // folder name, value to ask with
        for (const QString& v : named) classes.emplace_back(v, v);
        classes.emplace_back(kStaticSiteAnyValue, other);
        return classes;
    };
    const QDir out(outDir);
    // What this run writes; whatever an earlier run left beside it in the site's own
    // folders (a record or picture since taken out) goes, or nginx would still serve it.
    QSet<QString> written;
    auto publish = [&](const QString& path, const QByteArray& bytes) {
        written.insert(QFileInfo(path).absoluteFilePath());
        return writeFile(path, bytes, &report.error);
    };
    for (const auto& [bundleDir, bundle] : withAny(bundles))
        for (const auto& [osDir, os] : withAny(systems))
            for (const auto& [langDir, lang] : withAny(languages)) {
                QUrl url(QStringLiteral("/appinfo"));
                QUrlQuery query;
                query.addQueryItem(QStringLiteral("bundle_identifier"), bundle);
                query.addQueryItem(QStringLiteral("os"), os);
                query.addQueryItem(QStringLiteral("lang"), lang);
                url.setQuery(query);
                const auto reply = service.answer("GET", url);
                const QString path = out.filePath(QStringLiteral("appinfo/%1/%2/%3.json").arg(bundleDir, osDir, langDir));
                if (!publish(path, reply.body)) return report;
                ++report.answers;
            }

    const QDir images(folder.filePath(QStringLiteral("images")));
    for (const QFileInfo& file : images.entryInfoList(QDir::Files, QDir::Name)) {
        const auto reply = service.answer("GET", QUrl(QStringLiteral("/appimage/") + QString::fromLatin1(QUrl::toPercentEncoding(file.completeBaseName()))));
        // Not a picture the service would send, or a link to a file it never reads (beside
        // one of the same name that it does read).
        if (reply.status != 200 || HouseAdService::pictureType(file.suffix()).isEmpty() || !service.holds(file, QStringLiteral("images")))
            continue;
        QFile f(file.filePath());
        if (!f.open(QIODevice::ReadOnly)) continue;
        if (!publish(out.filePath(QStringLiteral("appimage/") + file.fileName()), f.readAll())) return report;
        ++report.pictures;
    }
    for (const char* sub : {"appinfo", "appimage"}) {
        QDirIterator it(out.filePath(QLatin1String(sub)), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QFileInfo(it.next()).absoluteFilePath();
            if (written.contains(path)) continue;
            if (!QFile::remove(path)) {
                report.error = QStringLiteral("cannot remove %1, which the records no longer hold").arg(path);
                return report;
            }
            ++report.removed;
        }
    }

    const QByteArray health = QJsonDocument(HouseAdService::healthRecord()).toJson(QJsonDocument::Compact);
    QByteArray maps = "# Made by oddword-houseads --publish from " + folder.absolutePath().toUtf8() + "; made again with it.\n";
    maps += nginxMap("bundle_identifier", "oddword_houseads_bundle", bundles);
    maps += nginxMap("os", "oddword_houseads_os", systems);
    maps += nginxMap("lang", "oddword_houseads_lang", languages);
    // The local service refuses a request without all three values; so does the site.
    maps += "map $args $oddword_houseads_complete {\n    default 0;\n"
            "    \"~^(?=(.*&)?bundle_identifier=)(?=(.*&)?os=)(?=(.*&)?lang=)\" 1;\n}\n";
    if (!writeFile(out.filePath(QStringLiteral("health.json")), health, &report.error) ||
        !writeFile(out.filePath(QStringLiteral("nginx-maps.conf")), maps, &report.error))
        return report;
    report.ok = true;
    return report;
}
