#pragma once
// The components that start the app: the boot scene's, the game scene's and a title
// scene's.
#include "engine/SingletonComponent.h"

class AdMobBanner;

// Keeps its object alive for the whole run.
class ApplicationEntryPoint : public SingletonComponent<ApplicationEntryPoint> {
    Q_OBJECT
protected:
    void awake() override;
};

// The boot scene: as soon as it comes up it hands over to the game scene.
class BootScene : public engine::Component {
    Q_OBJECT
public:
    AdMobBanner* _adMobBanner = nullptr; // set in the layout; not used on start-up

    void InitializeAds();
    void RequestATT();
    // The operating system's version on iOS; -1 elsewhere.
    static float GetiOSVersion();

protected:
    void onEnable() override;
};

// The game scene: seeds the random generator and brings up the shared state.
class GameScene : public engine::Component {
    Q_OBJECT
protected:
    void awake() override;
};

class TitleScene : public engine::Component {
    Q_OBJECT
public:
    void OnPushStartButton();
};
