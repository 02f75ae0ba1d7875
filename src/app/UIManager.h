#pragma once
#include "engine/SingletonComponent.h"

// Holds the scene's background and debug objects, set with the scene layout.
class UIManager : public SingletonComponent<UIManager> {
    Q_OBJECT
public:
    QObject* Background = nullptr;
    QObject* DebugButton = nullptr;
    QObject* DebugMenu = nullptr;
};
