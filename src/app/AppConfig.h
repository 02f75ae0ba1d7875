#pragma once
// Build and deployment settings gathered in one place: web addresses, store and ad
// identifiers, the house-ad connection. The values here are placeholders of the desktop
// build; a deployment overrides them with an INI file (see load()).
#include <QString>

struct AppConfig {
    // Web pages opened in the system browser. The help page and the privacy policy ship
    // with the program, so both open without a network (the web addresses stand in only
    // when the files are missing).
    QString helpUrl = shippedPageUrl(QStringLiteral("help.html"), QStringLiteral("https://oddword.example/help"));
    QString privacyPolicyUrl = shippedPageUrl(QStringLiteral("privacy.html"), QStringLiteral("https://oddword.example/privacy"));
    QString makerSiteUrl = QStringLiteral("https://oddword.example/");
    QString androidStoreUrl = QStringLiteral("https://play.example/store/apps/details?id=example.oddword");
    QString iosStoreUrl = QStringLiteral("https://apps.example/app/id0000000000?action=write-review");
    QString feedbackFormUrl = QStringLiteral("https://oddword.example/feedback");

    // The house-ad service. Local is a development server on this machine.
    QString houseAdsProductionBase = QStringLiteral("https://houseads.oddword.example/");
    QString houseAdsLocalBase = QStringLiteral("http://127.0.0.1:3000/");
    bool houseAdsUseProduction = false;
    QString bundleIdentifier = QStringLiteral("example.oddword");
    // The house ad's debug mode: the ad shows on every launch, a request button re-runs it,
    // and houseAdsDebugOs (when not empty) is sent instead of the device's system name.
    bool houseAdsDebugMode = false;
    QString houseAdsDebugOs;
    // The house ad's whole fetch (record and picture) must be done within this; what comes
    // later is dropped. A setting of the build, not read from the INI file.
    int houseAdsFetchDeadlineMs = 5000;

    // Advertising account identifiers (the app's own; empty until an account exists).
    QString adAndroidAppId;
    QString adIosAppId;
    QString adAndroidBannerUnitId;
    QString adIosBannerUnitId;
    QString adAndroidInterstitialUnitId;
    QString adIosInterstitialUnitId;
    QString adAndroidRewardUnitId;

    // Launches between review requests (0: never ask).
    int reviewLaunchCount = 4;

    // The file URL of the shipped page `name` (pages/name), or `fallback` when it is missing.
    static QString shippedPageUrl(const QString& name, const QString& fallback);

    // The global settings of this run.
    static AppConfig& get();
    // Reads overrides from an INI file ([links], [houseads], [ads], [review] groups with
    // the field names above as keys); missing file or keys keep the current values. So does
    // a value that is no use (an address other than http or https, a negative count, a flag
    // that is neither true nor false), with one line on stderr naming it; and the whole file,
    // with one line, when it is no regular file or larger than kMaxConfigBytes.
    void load(const QString& iniPath);
    static constexpr qint64 kMaxConfigBytes = 1 << 20;
};
