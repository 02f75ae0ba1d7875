#pragma once
#include "engine/SingletonComponent.h"

// The debug flags: the debug mode, and whether ads are switched off.
class DebugManager : public SingletonComponent<DebugManager> {
    Q_OBJECT
public:
    bool IsAdOff = false;
    bool Debug() const { return debug; }
    void SetDebug(bool value) { debug = value; }

protected:
    void awake() override { IsAdOff = false; }

private:
    bool debug = false;
};
