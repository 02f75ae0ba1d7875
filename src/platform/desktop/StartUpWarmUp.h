#pragma once
// Work that Qt would do at its first need, done ahead on a thread of its own while the main
// thread builds the first screen: reading the system's font configuration (fontconfig's
// files and caches), the largest single cost of the first text a Qt program lays out on
// Linux, and adding the game's own fonts to it. Done on the main thread instead, the first
// picture comes some 5 ms later.
// It starts once the QApplication exists (earlier, it would only slow down the application's
// own start: that loads libraries and maps files at the same time).
#include <QString>
#include <thread>

namespace platform {

class StartUpWarmUp {
public:
    // `fontDir`: a folder of fonts for the program alone (it need not exist).
    explicit StartUpWarmUp(const QString& fontDir);
    ~StartUpWarmUp(); // waits for what still runs
    StartUpWarmUp(const StartUpWarmUp&) = delete;
    StartUpWarmUp& operator=(const StartUpWarmUp&) = delete;

    // Waits until the font configuration is read. Call it before the first text is laid out:
    // fontconfig would otherwise read the configuration a second time for the asking thread
    // rather than wait for this one.
    void waitForFonts();

private:
    std::thread fonts_;
};

} // namespace platform
