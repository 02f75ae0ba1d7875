#include "BootSceneLayout.h"

#include "app/StartUp.h"
#include "engine/Engine.h"

// The boot scene holds only the entry point and the component that hands over to the game.
void registerBootScene()
{
    engine::Engine::registerScene(QStringLiteral("BootScene"), [](QWidget* root) {
        QObject* entry = engine::createObject(QStringLiteral("ApplicationEntryPoint"), root);
        engine::addComponent<ApplicationEntryPoint>(entry);
        QObject* boot = engine::createObject(QStringLiteral("BootScene"), root);
        engine::addComponent<BootScene>(boot);
    });
}
