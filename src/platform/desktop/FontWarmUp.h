#pragma once
// Reading the system's font configuration (fontconfig: its files and its caches) is the
// largest single cost of the first text a Qt program draws on Linux. It needs nothing from
// Qt, so a FontWarmUp made first thing in main reads it on a thread of its own while Qt
// connects to the display; Qt later finds it ready.
#include <thread>

namespace platform {

class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp(); // waits for the thread, should the program end before it does
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    std::thread thread_;
};

} // namespace platform
