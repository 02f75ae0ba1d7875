/*
 * Picks an ad identifier by the running platform first and by test mode second, asking the device
 * service anew on each call.
 */
#include "AdMobConstants.h"

#include "services/Device.h"
#include "services/Services.h"

namespace ads {

QString chooseId(bool testMode, const TestIds& test, const QString& androidId, const QString& iosId)
{
    const platform::Device* device = platform::services().device;
    // With no device service the platform counts as Other.
    switch (device ? device->runtimePlatform() : platform::RuntimePlatform::Other) {
    case platform::RuntimePlatform::Android: return testMode ? QString::fromLatin1(test.android) : androidId;
    case platform::RuntimePlatform::IOS: return testMode ? QString::fromLatin1(test.ios) : iosId;
    case platform::RuntimePlatform::Other: break;
    }
    return QStringLiteral("unexpected_platform");
}

} // namespace ads
