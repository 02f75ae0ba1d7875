/*
 * Holds the settings shared by the whole program and overlays them with values from an INI file.
 * The ad classes copy their identifiers from here when they are built or first used, so loading
 * has to come before that.
 */
#include "AppConfig.h"

#include <QFileInfo>
#include <QSettings>
#include <QUrl>

#include "platform/ShippedFiles.h"

AppConfig& AppConfig::get()
{
    // Built on the first call and shared by all callers, who get a reference and can change it.
    static AppConfig config;
    return config;
}

QString AppConfig::shippedPageUrl(const QString& name, const QString& fallback)
{
    const QString path = platform::shippedFile(QStringLiteral("pages/") + name);
    // A shipped page becomes a file URL; the fallback is returned unchanged.
    return path.isEmpty() ? fallback : QUrl::fromLocalFile(path).toString();
}

void AppConfig::load(const QString& iniPath)
{
    // A missing file is no error: the fields keep their present values.
    if (!QFileInfo::exists(iniPath)) return;
    QSettings ini(iniPath, QSettings::IniFormat);
    // The field's present value serves as the default, so an absent key changes nothing, while a
    // key with an empty value clears the field. Text containing a comma needs quotes in the file,
    // or QSettings reads it as a list.
    auto text = [&](const char* key, QString& field) { field = ini.value(QLatin1String(key), field).toString(); };
    text("links/helpUrl", helpUrl);
    text("links/privacyPolicyUrl", privacyPolicyUrl);
    text("links/makerSiteUrl", makerSiteUrl);
    text("links/androidStoreUrl", androidStoreUrl);
    text("links/iosStoreUrl", iosStoreUrl);
    text("links/feedbackFormUrl", feedbackFormUrl);
    text("houseads/productionBase", houseAdsProductionBase);
    text("houseads/localBase", houseAdsLocalBase);
    text("houseads/bundleIdentifier", bundleIdentifier);
    // In toBool, empty text, 0 and false count as false and other text as true, so "no" would
    // switch this on.
    houseAdsUseProduction = ini.value(QStringLiteral("houseads/useProduction"), houseAdsUseProduction).toBool();
    houseAdsDebugMode = ini.value(QStringLiteral("houseads/debugMode"), houseAdsDebugMode).toBool();
    text("houseads/debugOs", houseAdsDebugOs);
    text("ads/androidAppId", adAndroidAppId);
    text("ads/iosAppId", adIosAppId);
    text("ads/androidBannerUnitId", adAndroidBannerUnitId);
    text("ads/iosBannerUnitId", adIosBannerUnitId);
    text("ads/androidInterstitialUnitId", adAndroidInterstitialUnitId);
    text("ads/iosInterstitialUnitId", adIosInterstitialUnitId);
    text("ads/androidRewardUnitId", adAndroidRewardUnitId);
    // Text that is not a number gives 0, not the default.
    reviewLaunchCount = ini.value(QStringLiteral("review/launchCount"), reviewLaunchCount).toInt();
}
