/*
 * Copies a template into the scene, giving null when its path is unknown.
 */
#include "ResourceManager.h"

#include <QWidget>

#include "engine/Engine.h"

QString ResourceManager::LoadTemplate(const QString& templatePath)
{
    return engine::Engine::hasTemplate(templatePath) ? templatePath : QString();
}

QWidget* ResourceManager::InstantiateFromTemplate(const QString& templatePath, QVector3D position, QWidget* parent)
{
    if (LoadTemplate(templatePath).isEmpty()) return nullptr;
    QWidget* copy = engine::Engine::instance().instantiate(templatePath, parent);
    // Only x and y are used, cut to whole pixels: 10.9 becomes 10.
    if (copy) copy->move(int(position.x()), int(position.y()));
    return copy;
}
