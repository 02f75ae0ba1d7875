/*
 * Registers the boot scene, then the game scene, once however often it is called.
 */
#include "scenes/GameRun.h"
#include "scenes/BootSceneLayout.h"
#include "scenes/GameSceneLayout.h"

void registerScenes()
{
    static const bool registered = [] {
        registerBootScene();
        registerGameScene();
        return true;
    }();
    (void)registered;
}
