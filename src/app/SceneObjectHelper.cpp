/*
 * Walks a slash-joined path one level at a time, taking the first direct child with each name.
 */
#include "SceneObjectHelper.h"

QObject* SceneObjectHelper::FindSceneObject(QObject* parent, const QString& name)
{
    if (!parent) return nullptr;
    QObject* at = parent;
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QObject* next = nullptr;
        for (QObject* child : at->children())
            if (child->objectName() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    // A path without names, such as "/", leaves the walk at the parent, which is not a match.
    return at == parent ? nullptr : at;
}
