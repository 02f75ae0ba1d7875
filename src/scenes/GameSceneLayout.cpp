#include "GameSceneLayout.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/StartUp.h"
#include "engine/Engine.h"

void registerGameScene()
{
    engine::Engine::registerScene(QStringLiteral("GameScene"), [](QWidget* root) {
        QObject* scene = engine::createObject(QStringLiteral("GameScene"), root);
        engine::addComponent<GameScene>(scene);

        auto* layout = new QVBoxLayout(root);
        auto* title = new QWidget(root);
        title->setObjectName(QStringLiteral("Title"));
        layout->addWidget(title);
    });
}
