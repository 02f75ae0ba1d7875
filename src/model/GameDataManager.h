#pragma once
// Placeholder until the question bank lands: only what start-up calls.
#include "app/SingletonComponent.h"

class GameDataManager : public SingletonComponent<GameDataManager> {
    Q_OBJECT
public:
    void Initialize() {}
};
