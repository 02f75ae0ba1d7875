#pragma once
// One launch at a time on a data folder: two launches would each keep their own copy of
// the stored values and overwrite each other's unlocks.
#include <QString>
#include <stdexcept>

namespace platform {

// Another launch of the game (in any process) holds the same data folder.
class AlreadyRunningError : public std::runtime_error {
public:
    AlreadyRunningError();
};

// An advisory lock on "<data>/oddword.lock", held while this object lives. The system
// drops it with the process, so a launch that crashed never blocks the next one, and
// taking it writes nothing: no data sync on the way to the first picture.
class InstanceLock {
public:
    // Throws AlreadyRunningError while another launch holds the folder. A folder where no
    // lock can be had (no lock file can be made, a file system without locks) is used
    // without one: nothing can be saved there anyway, or nothing could tell.
    explicit InstanceLock(const QString& dataDir);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool isHeld() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace platform
