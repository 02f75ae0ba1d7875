/*
 * Hands the SDK the application identifier that suits the platform, from settings captured on
 * first use and dropped when a run ends.
 */
#include "AdMobInitializer.h"

#include <optional>

#include "AdMobConstants.h"
#include "app/AppConfig.h"
#include "services/AdSdk.h"
#include "services/Services.h"

AdMobInitializer::Config& AdMobInitializer::config()
{
    static std::optional<Config> state;
    static const bool registered = [] {
        engine::Engine::onRunEnd([] { state.reset(); });
        return true;
    }();
    (void)registered;
    // Filled again after a run end has reset it, so a changed test mode counts from the next run
    // on.
    if (!state) state = Config{AdMobConstants::IsAdMobTestMode, AppConfig::get().adIosAppId, AppConfig::get().adAndroidAppId};
    return *state;
}

QString AdMobInitializer::GetAppId()
{
    const Config& c = config();
    return ads::chooseId(c.testMode, ads::kTestAppId, c.AndroidAppId, c.iOSAppId);
}

void AdMobInitializer::Initialize()
{
    if (auto* sdk = platform::services().ads) sdk->initialize(GetAppId(), [] {});
}
