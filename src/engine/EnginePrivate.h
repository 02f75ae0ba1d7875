#pragma once
// What the parts of the engine share among their sources and show no one else.
#include <QPointer>

#include "Component.h"
#include "Routine.h"

namespace engine {

// A routine that runs: its coroutine, its owner (it ends with it) and what it waits for.
struct RoutineState {
    Routine::Handle handle;
    QPointer<Component> owner;
    bool done = false;
    quint64 targetFrame = 0;
    double targetTime = 0;
    double targetRealtime = 0;

    ~RoutineState()
    {
        if (handle) handle.destroy();
    }
    const Wait& wait() const { return handle.promise().wait; }
};

// Drops the log observers whose owners are gone (at the end of a run).
void forgetEndedLogObservers();

} // namespace engine
