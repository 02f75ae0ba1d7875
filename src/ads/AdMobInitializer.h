#pragma once
// Starts the advertising SDK. Nothing in the game calls it: a build that wants the SDK
// started early calls AdMobInitializer::Initialize() itself.
#include <QString>

#include "engine/SingletonComponent.h"

class AdMobInitializer : public SingletonComponent<AdMobInitializer> {
    Q_OBJECT
public:
    // Asks the SDK to initialise; its completion does nothing.
    static void Initialize();
    // The application identifier for the running platform.
    static QString GetAppId();

    // Class-wide state, taken on the first use of the class in a run.
    struct Config {
        bool testMode = false; // from AdMobConstants::IsAdMobTestMode
        QString iOSAppId;
        QString AndroidAppId;
    };
    static Config& config();
};
