#pragma once
#include <QString>
#include <QVector3D>

#include "engine/SingletonComponent.h"

// Loads template objects from the built-in resources and copies them into the scene.
class ResourceManager : public SingletonComponent<ResourceManager> {
    Q_OBJECT
public:
    // A template path, or empty when there is no such resource.
    QString LoadTemplate(const QString& templatePath);
    QWidget* InstantiateFromTemplate(const QString& templatePath, QVector3D position, QWidget* parent = nullptr);
};
