#include "AlsaDevice.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <thread>

Q_LOGGING_CATEGORY(lcAudio, "oddword.audio", QtInfoMsg)

namespace platform::alsa {

namespace {

// Without a sound card, ALSA prints a paragraph of configuration errors when a device is
// opened. They are caught here, the first kept to say why in one line; later ones (a device
// that fails while playing) are logged.
QByteArray alsaFirstError;
std::atomic<bool> alsaCollecting = false;

void alsaError(const char* file, int line, const char* function, int err, const char* fmt, ...)
{
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    if (alsaCollecting) {
        if (alsaFirstError.isEmpty()) alsaFirstError = text;
        return;
    }
    qCInfo(lcAudio, "ALSA: %s (%s:%d %s, %d)", text, file, line, function, err);
}

} // namespace

std::unique_ptr<Sink> Sink::open(const QString& name, QByteArray& why)
{
    auto sink = std::make_unique<Sink>();
    sink->due_ = std::chrono::steady_clock::now();
    if (name == QLatin1String("null")) return sink;

    snd_lib_error_set_handler(&alsaError);
    alsaFirstError.clear();
    alsaCollecting = true;
    const auto fail = [&](const char* step, int err) {
        alsaCollecting = false;
        why = "ALSA: " + (alsaFirstError.isEmpty() ? QByteArray(step) + ": " + snd_strerror(err) : alsaFirstError);
        return nullptr;
    };
    int err = snd_pcm_open(&sink->pcm_, name.toUtf8().constData(), SND_PCM_STREAM_PLAYBACK, 0);
    if (err < 0) {
        sink->pcm_ = nullptr;
        return fail("open", err);
    }
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    snd_pcm_uframes_t period = kPeriodFrames;
    snd_pcm_uframes_t buffer = kPeriodFrames * kPeriods;
    unsigned rate = kRate;
    if ((err = snd_pcm_hw_params_any(sink->pcm_, hw)) < 0 ||
        (err = snd_pcm_hw_params_set_access(sink->pcm_, hw, SND_PCM_ACCESS_RW_INTERLEAVED)) < 0 ||
        (err = snd_pcm_hw_params_set_format(sink->pcm_, hw, SND_PCM_FORMAT_S16)) < 0 ||
        (err = snd_pcm_hw_params_set_channels(sink->pcm_, hw, kChannels)) < 0 ||
        (err = snd_pcm_hw_params_set_rate_near(sink->pcm_, hw, &rate, nullptr)) < 0 ||
        (err = snd_pcm_hw_params_set_period_size_near(sink->pcm_, hw, &period, nullptr)) < 0 ||
        (err = snd_pcm_hw_params_set_buffer_size_near(sink->pcm_, hw, &buffer)) < 0 || (err = snd_pcm_hw_params(sink->pcm_, hw)) < 0)
        return fail("set-up", err);
    alsaCollecting = false;
    sink->rate_ = rate;
    sink->period_ = std::min<snd_pcm_uframes_t>(period, kPeriodFrames);
    return sink;
}

void Sink::write(const qint16* frames)
{
    if (!pcm_) {
        // The null device: a period's worth of time passes, as on a real device.
        due_ = std::max(due_ + std::chrono::microseconds(1000000LL * long(period_) / rate_), std::chrono::steady_clock::now() - std::chrono::milliseconds(100));
        std::this_thread::sleep_until(due_);
        return;
    }
    size_t left = period_;
    while (left > 0) {
        const snd_pcm_sframes_t n = snd_pcm_writei(pcm_, frames, left);
        if (n < 0) {
            if (snd_pcm_recover(pcm_, int(n), 1) < 0) {
                // A device that has gone away: time passes as if it played.
                std::this_thread::sleep_for(std::chrono::microseconds(1000000LL * long(left) / rate_));
                return;
            }
            continue;
        }
        frames += size_t(n) * kChannels;
        left -= size_t(n);
    }
}

void Sink::stop()
{
    if (pcm_) snd_pcm_drop(pcm_);
}

void Sink::start()
{
    if (pcm_) snd_pcm_prepare(pcm_);
    due_ = std::chrono::steady_clock::now();
}

} // namespace platform::alsa
