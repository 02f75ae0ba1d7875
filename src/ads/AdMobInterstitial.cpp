/*
 * Takes an interstitial through load, show, close and replacement. start() requests the first ad;
 * the closed handler destroys the shown one, requests its successor and sets a flag, which
 * update() turns into OnAdClose on the main loop. The two flags are static, so constructing a
 * component clears them for every other one too. The SDK pointer is taken once, at construction,
 * and may be null.
 */
#include "AdMobInterstitial.h"

#include "AdLog.h"
#include "AdMobConstants.h"
#include "app/AppConfig.h"
#include "services/Services.h"

void AdMobInterstitial::registerRunReset()
{
    static const bool registered = [] {
        engine::Engine::onRunEnd([] {
            closed = false;
            showed = false;
        });
        return true;
    }();
    (void)registered;
}

AdMobInterstitial::AdMobInterstitial()
    : testMode(AdMobConstants::IsAdMobTestMode),
      iOSAdUnitId(AppConfig::get().adIosInterstitialUnitId),
      AndroidAdUnitId(AppConfig::get().adAndroidInterstitialUnitId),
      sdk_(platform::services().ads)
{
    registerRunReset();
    closed = false;
    showed = false;
    OnAdClose.Clear();
}

QString AdMobInterstitial::GetAdUnitId() const
{
    return ads::chooseId(testMode, ads::kTestInterstitialId, AndroidAdUnitId, iOSAdUnitId);
}

void AdMobInterstitial::start() { RequestInterstitial(); }

void AdMobInterstitial::RequestInterstitial()
{
    auto* s = sdk_;
    if (!s) return;
    const platform::AdHandle ad = s->createInterstitial(GetAdUnitId());
    // Bound before load, so that the outcome of the load finds its handlers in place.
    s->setEvents(ad, ads::bannerStyleEvents(this));
    interstitial = ad;
    s->load(ad, platform::AdRequest{});
}

bool AdMobInterstitial::Show()
{
    auto* s = sdk_;
    const platform::AdHandle ad = interstitial;
    if (!s || !ad || !s->isLoaded(ad)) return false;
    // Both flags are set before show: the SDK reports from its own thread, and a closing that came
    // first would be overwritten.
    closed = false;
    showed = true;
    s->show(ad);
    return true;
}

bool AdMobInterstitial::IsLoaded() const
{
    auto* s = sdk_;
    const platform::AdHandle ad = interstitial;
    return s && ad && s->isLoaded(ad);
}

bool AdMobInterstitial::IsShow() const { return showed; }

void AdMobInterstitial::HandleOnAdLoaded(platform::AdHandle) { ads::logLoaded(); }

void AdMobInterstitial::HandleOnAdFailedToLoad(platform::AdHandle, const QString& message)
{
    // Not retried: the next load is asked for only when an ad has been closed.
    ads::logFailedToLoad(message);
}

void AdMobInterstitial::HandleOnAdOpened(platform::AdHandle) { ads::logOpened(); }

void AdMobInterstitial::HandleOnAdClosed(platform::AdHandle sender)
{
    ads::logClosed();
    if (sdk_) sdk_->destroy(sender);
    RequestInterstitial();
    closed = true;
    showed = false;
}

void AdMobInterstitial::update()
{
    if (closed) {
        // The flag is dropped even without a subscriber, so a later one does not hear an old
        // closing.
        if (OnAdClose.HasSubscribers()) OnAdClose.Invoke();
        closed = false;
    }
}

void AdMobInterstitial::onDestroy()
{
    // A closing being handled on the SDK's thread may swap in a new object while this runs;
    // destroy until the one in use is one already destroyed, so no handler outlives us.
    auto* s = sdk_;
    if (!s) return;
    // If handle 5 is swapped for 6 during destroy(5), the loop runs again for 6 and ends once 6 is
    // still in use.
    for (platform::AdHandle ad = interstitial; ad; ) {
        s->destroy(ad);
        const platform::AdHandle now = interstitial;
        if (now == ad) break;
        ad = now;
    }
}
