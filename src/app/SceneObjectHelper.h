#pragma once
#include <QObject>
#include <QString>

// Finds scene objects by name.
class SceneObjectHelper {
public:
    // The child of `parent` with that name (a path of names joined by '/'), or none; none
    // when there is no parent.
    static QObject* FindSceneObject(QObject* parent, const QString& name);
};
