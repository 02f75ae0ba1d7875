#pragma once
// The log lines of the ad components' SDK events, and the binding of a banner's or an
// interstitial's four handlers (both have the same ones).
#include <QString>

#include "services/AdSdk.h"

namespace ads {

// Banner and interstitial.
void logLoaded();
void logFailedToLoad(const QString& message);
void logOpened();
void logClosed();

template <class C>
platform::AdEvents bannerStyleEvents(C* c)
{
    return {
        .loaded = [c](platform::AdHandle h) { c->HandleOnAdLoaded(h); },
        .failedToLoad = [c](platform::AdHandle h, const QString& m) { c->HandleOnAdFailedToLoad(h, m); },
        .opening = [c](platform::AdHandle h) { c->HandleOnAdOpened(h); },
        .earnedReward = {},
        .closed = [c](platform::AdHandle h) { c->HandleOnAdClosed(h); },
    };
}

// A reward amount in its default text form: the shortest that reads back as the same number.
QString amountText(double amount);

} // namespace ads
