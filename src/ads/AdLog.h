#pragma once
// The log lines of the ad components' SDK events.
#include <QString>

namespace platform {
struct AdReward;
}

namespace ads {

// Banner and interstitial.
void logLoaded();
void logFailedToLoad(const QString& message);
void logOpened();
void logClosed();

// A reward amount in its default text form: the shortest that reads back as the same number.
QString amountText(double amount);

} // namespace ads
