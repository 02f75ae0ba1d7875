#include "AdMobBanner.h"

#include "AdMobConstants.h"
#include "AdLog.h"
#include "app/AppConfig.h"
#include "services/Services.h"

AdMobBanner::AdMobBanner()
    : testMode(AdMobConstants::IsAdMobTestMode),
      iOSAdUnitId(AppConfig::get().adIosBannerUnitId),
      AndroidAdUnitId(AppConfig::get().adAndroidBannerUnitId)
{
}

QString AdMobBanner::GetAdUnitId() const { return ads::chooseId(testMode, ads::kTestBannerId, AndroidAdUnitId, iOSAdUnitId); }

void AdMobBanner::RequestBanner()
{
    auto* sdk = platform::services().ads;
    if (!sdk) return;
    bannerView = sdk->createBanner(GetAdUnitId(), platform::AdSize::Banner, platform::AdPosition::Bottom);
    views_.append(bannerView);
    sdk->setEvents(bannerView, ads::bannerStyleEvents(this));
    sdk->load(bannerView, platform::AdRequest{});
}

void AdMobBanner::HandleOnAdLoaded(platform::AdHandle) { ads::logLoaded(); }
void AdMobBanner::HandleOnAdFailedToLoad(platform::AdHandle, const QString& message) { ads::logFailedToLoad(message); }
void AdMobBanner::HandleOnAdOpened(platform::AdHandle) { ads::logOpened(); }
void AdMobBanner::HandleOnAdClosed(platform::AdHandle) { ads::logClosed(); }

void AdMobBanner::onDestroy()
{
    // Banners are never taken down while the component lives; when it goes, its views go
    // with it, so that no SDK event reaches a component that is gone.
    if (auto* sdk = platform::services().ads)
        for (platform::AdHandle h : std::as_const(views_)) sdk->destroy(h);
}
