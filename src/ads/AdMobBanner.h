#pragma once
// Requests a banner ad at the bottom of the screen. Nothing in the game calls
// RequestBanner; the SDK shows the banner once it has loaded.
#include <QList>
#include <QString>

#include "engine/SingletonComponent.h"
#include "services/AdSdk.h"

class AdMobBanner : public SingletonComponent<AdMobBanner> {
    Q_OBJECT
public:
    AdMobBanner();

    // Creates a new banner view (keeping only the newest) and loads it.
    void RequestBanner();
    QString GetAdUnitId() const;

    // SDK event handlers (SDK thread): each writes its log line.
    void HandleOnAdLoaded(platform::AdHandle sender);
    void HandleOnAdFailedToLoad(platform::AdHandle sender, const QString& message);
    void HandleOnAdOpened(platform::AdHandle sender);
    void HandleOnAdClosed(platform::AdHandle sender);

    platform::AdHandle bannerView = 0;
    const bool testMode;
    QString iOSAdUnitId;
    QString AndroidAdUnitId;

protected:
    void onDestroy() override;

private:
    QList<platform::AdHandle> views_; // every view made, the newest last
};
