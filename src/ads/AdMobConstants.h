#pragma once
#include <QString>

// The ad build switch and the identifier rule shared by the ad components.
class AdMobConstants {
public:
    // Use the ad network's public test units instead of the app's own. A build setting:
    // nothing in the game changes it (tests may, before the components are made).
    static inline bool IsAdMobTestMode = false;
};

namespace ads {

// The public test identifiers of the ad network, per platform.
struct TestIds {
    const char* android;
    const char* ios;
};
inline constexpr TestIds kTestAppId{"ca-app-pub-3940256099942544~3347511713", "ca-app-pub-3940256099942544~1458002511"};
inline constexpr TestIds kTestBannerId{"ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/2934735716"};
inline constexpr TestIds kTestInterstitialId{"ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/4411468910"};
inline constexpr TestIds kTestRewardId{"ca-app-pub-3940256099942544/5224354917", "ca-app-pub-3940256099942544/1712485313"};

// The identifier for the platform the app runs on: the test one in test mode, the app's
// own otherwise, and "unexpected_platform" on anything but Android and iOS.
QString chooseId(bool testMode, const TestIds& test, const QString& androidId, const QString& iosId);

} // namespace ads
