#pragma once
// Work that Qt would do at its first need, done ahead on a thread of its own: reading the
// system's font configuration (fontconfig's files and caches) and adding the game's own
// fonts to it, then, once the application object exists, filling Qt's font database and the
// lists of fallback fonts for the game's font in the scripts the first screen writes
// (Latin, kana, kanji and punctuation). On the main thread these came just before the
// first picture, one after the other, and took most of its text's cost.
// Started before the application object, the fontconfig part runs alongside its start
// (connecting to the window system, loading plugins). Qt's font database and its fallback
// lists are shared by all threads; the fonts themselves each thread loads for itself.
#include <QString>
#include <future>
#include <thread>

namespace platform {

class StartUpWarmUp {
public:
    // `fontDir`: a folder of fonts for the program alone (it need not exist).
    explicit StartUpWarmUp(const QString& fontDir);
    ~StartUpWarmUp(); // waits for what still runs
    StartUpWarmUp(const StartUpWarmUp&) = delete;
    StartUpWarmUp& operator=(const StartUpWarmUp&) = delete;

    // The application object exists (and start-up's own message handler is gone): Qt's
    // part may run. Without this call only the fontconfig part runs.
    void applicationReady();
    // Waits until the warm-up is done. Call it before the first text is laid out: fontconfig
    // would otherwise read the configuration a second time for the asking thread rather
    // than wait for this one.
    void waitForFonts();

private:
    void release(bool withApplication);

    std::promise<bool> application_;
    bool released_ = false;
    std::thread fonts_;
};

} // namespace platform
