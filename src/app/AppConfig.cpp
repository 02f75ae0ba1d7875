/*
 * Holds the settings of the run in one object that starts from built-in defaults and takes
 * overrides from an INI file. load() checks the file first, then passes each known key through a
 * reader for its kind: text, address, flag or count. A key that is absent or refused leaves its
 * field as it was, so a second load() builds on the first instead of returning to the defaults.
 */
#include "AppConfig.h"

#include <QFileInfo>
#include <QSettings>
#include <QUrl>
#include <limits>

#include "services/Browser.h"
#include "services/OwnFiles.h"
#include "services/ShippedFiles.h"

AppConfig& AppConfig::get()
{
    // Built on the first call, which is also when the member defaults look up the shipped pages.
    static AppConfig config;
    return config;
}

QString AppConfig::shippedPageUrl(const QString& name, const QString& fallback)
{
    // A file URL enters only as a default here; load() takes just http or https addresses from the
    // INI file.
    const QString path = platform::shippedFile(QStringLiteral("pages/") + name);
    return path.isEmpty() ? fallback : QUrl::fromLocalFile(path).toString();
}

namespace {

// One line for a value that is not used, naming it and what stays.
void refuse(const QString& key, const QString& value, const char* wanted, const QString& kept)
{
    // Splits at the first slash, so links/helpUrl is reported as [links] helpUrl, the way it
    // stands in the INI file.
    const qsizetype slash = key.indexOf(u'/');
    qWarning("oddword: config.ini: [%s] %s=%s is not %s; keeping %s", qPrintable(key.left(slash)), qPrintable(key.mid(slash + 1)),
             qPrintable(value), wanted, qPrintable(kept.isEmpty() ? QStringLiteral("\"\"") : kept));
}

// Ignores case and outer spaces, so " Yes " is true; an empty or unknown word gives nullopt, which
// lets the caller keep its value.
std::optional<bool> readBool(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == u"true" || t == u"1" || t == u"yes" || t == u"on") return true;
    if (t == u"false" || t == u"0" || t == u"no" || t == u"off") return false;
    return std::nullopt;
}

} // namespace

void AppConfig::load(const QString& iniPath)
{
    if (!QFileInfo::exists(iniPath)) return;
    // A FIFO in its place would block the start for good (the reader waits for a writer).
    if (const QString problem = platform::fileProblem(iniPath, kMaxConfigBytes); !problem.isEmpty()) {
        qWarning("oddword: %s is not read: %s", qPrintable(iniPath), qPrintable(problem));
        return;
    }
    QSettings ini(iniPath, QSettings::IniFormat);
    auto present = [&](const char* key) { return ini.contains(QLatin1String(key)); };
    auto raw = [&](const char* key) { return ini.value(QLatin1String(key)).toString(); };
    auto text = [&](const char* key, QString& field) {
        // An empty value counts as present and clears the field.
        if (present(key)) field = raw(key);
    };
    // Addresses go to the system browser or the web: only a web address is taken, never a
    // file, a script or text the browser's launcher would read as one of its options.
    auto address = [&](const char* key, QString& field) {
        if (!present(key)) return;
        if (const QString value = raw(key); platform::isWebAddress(value))
            field = value;
        else
            refuse(QLatin1String(key), value, "an http or https address", field);
    };
    auto flag = [&](const char* key, bool& field) {
        if (!present(key)) return;
        // The optional is tested, not the bool inside it, so a plain false is stored and not
        // refused.
        if (const auto value = readBool(raw(key)))
            field = *value;
        else
            refuse(QLatin1String(key), raw(key), "true or false", field ? QStringLiteral("true") : QStringLiteral("false"));
    };
    auto count = [&](const char* key, int& field, int lo) {
        if (!present(key)) return;
        bool ok = false;
        // toInt gives 0 on failure, and 0 would pass a lower bound of 0, so ok is tested too:
        // "abc" keeps the default 4, while "0" is stored.
        const int value = raw(key).trimmed().toInt(&ok);
        if (ok && value >= lo)
            field = value;
        else
            refuse(QLatin1String(key), raw(key), "a whole number of 0 or more", QString::number(field));
    };
    address("links/helpUrl", helpUrl);
    address("links/privacyPolicyUrl", privacyPolicyUrl);
    address("links/makerSiteUrl", makerSiteUrl);
    address("links/androidStoreUrl", androidStoreUrl);
    address("links/iosStoreUrl", iosStoreUrl);
    address("links/feedbackFormUrl", feedbackFormUrl);
    address("houseads/productionBase", houseAdsProductionBase);
    address("houseads/localBase", houseAdsLocalBase);
    text("houseads/bundleIdentifier", bundleIdentifier);
    flag("houseads/useProduction", houseAdsUseProduction);
    flag("houseads/debugMode", houseAdsDebugMode);
    text("houseads/debugOs", houseAdsDebugOs);
    text("ads/androidAppId", adAndroidAppId);
    text("ads/iosAppId", adIosAppId);
    text("ads/androidBannerUnitId", adAndroidBannerUnitId);
    text("ads/iosBannerUnitId", adIosBannerUnitId);
    text("ads/androidInterstitialUnitId", adAndroidInterstitialUnitId);
    text("ads/iosInterstitialUnitId", adIosInterstitialUnitId);
    text("ads/androidRewardUnitId", adAndroidRewardUnitId);
    count("review/launchCount", reviewLaunchCount, 0);
}
