#pragma once
// The ALSA output's device: the format it plays and the sink the mixed periods go to, an
// ALSA device or the null device that only keeps time. Part of the sound module.
#include <alsa/asoundlib.h>

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <chrono>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcAudio)

namespace platform::alsa {

// The device's format: 16-bit stereo at 44.1 kHz, which every ALSA device (through its plug
// layer) and every sound server takes.
constexpr unsigned kRate = 44100;
constexpr int kChannels = 2;
// Frames per audio period, and periods in the device's buffer. The longest period that
// keeps a tap's sound within 50 ms of the tap: at 44.1 kHz 1024 frames are 23 ms, and a new
// sound waits at most for the period being mixed plus the one being played. Shorter would
// only wake the audio thread more often while music plays.
constexpr snd_pcm_uframes_t kPeriodFrames = 1024;
constexpr unsigned kPeriods = 2;

// Where the mixed periods go: an ALSA device, or the null device that only keeps time.
class Sink {
public:
    // Opens `name`; the reason in `why` when it does not open.
    static std::unique_ptr<Sink> open(const QString& name, QByteArray& why);
    ~Sink()
    {
        if (pcm_) snd_pcm_close(pcm_);
    }
    unsigned rate() const { return rate_; }
    size_t periodFrames() const { return period_; }
    // Plays one period, blocking until the device has room (the null device: until its
    // time has come).
    void write(const qint16* frames);
    // Playing stops; what is queued is dropped.
    void stop();
    // Playing starts again after stop().
    void start();

private:
    snd_pcm_t* pcm_ = nullptr; // none: the null device
    unsigned rate_ = kRate;
    size_t period_ = kPeriodFrames;
    std::chrono::steady_clock::time_point due_;
};

} // namespace platform::alsa
