// The ALSA output, with a mixer of its own: every voice is a track that one audio thread
// mixes into the device's periods; WAV effects play from the clip's own bytes, the Ogg Vorbis
// music is decoded with libvorbisfile as it plays, on the audio thread. Nothing else is
// linked: ALSA reaches the sound server through
// its own plug-ins (PulseAudio's or PipeWire's) where the system configures one, and no
// decoder for a format the game does not play is mapped.
//
// The device runs only while something is heard: a running device has a thread that wakes
// every audio period, even to play silence. It stops a moment after the last sound ends,
// and at once (after a short fade) when the sound is muted or the app paused; it runs again
// within the call that plays the next sound. Voices that play while it is stopped (muted)
// keep time on the clock instead, and the music carries on from where it would be when it
// runs again. When a sound ends is known from its length, so nothing polls for it, and
// nothing of the game runs on the audio thread.
//
// ODDWORD_AUDIO_DEVICE names the ALSA device ("default" when unset); "null" is a device of
// this output's own that consumes the samples in real time without any sound hardware (the
// tests and benchmarks run on it).
//
// Built as a module of its own, linked against libasound and libvorbisfile, which the
// program opens when it first wants a sound (AudioModule.h). Here the output and its voices;
// the device in AlsaDevice, the mixer in AlsaMixer, the music's decoding in VorbisStream.
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "AlsaDevice.h"
#include "AlsaMixer.h"
#include "VorbisStream.h"
#include "platform/common/AudioModule.h"

namespace platform {
using namespace alsa;
namespace {

// The music sits under the effects: the clips are made equally loud, and a tap must stay
// clear above the background.
constexpr float kMusicGain = 0.55f;
// How long the device runs on after the last sound has ended: taps in a row must not
// start and stop it for each one.
constexpr int kIdleCloseMs = 1000;

// One output per process: the game has one set of voices.
bool outputOpen = false;

// ---------------------------------------------------------------- the output

class AlsaVoice;

class AlsaAudio final : public Audio {
public:
    static std::unique_ptr<AlsaAudio> open(std::function<double()> clock);
    ~AlsaAudio() override;

    std::unique_ptr<AudioVoice> createVoice(AudioStream stream) override;
    QString outputName() const override { return QStringLiteral("alsa:") + deviceName_; }
    bool isDeviceOpen() const override { return running_; }

    // The samples of a WAV clip, read in place from its bytes; null when they do not read.
    std::shared_ptr<const Pcm> pcm(const AudioClipPtr& clip);
    double now() const { return soundTime(); }
    // Runs the device if sound may be heard now; false when it may not (muted, paused):
    // the voice then keeps time instead.
    bool ensureRunning();
    // Something started, stopped or changed its looping: when the device may stop is
    // worked out again.
    void reschedule();

    Mixer mixer;
    AlsaVoice* musicOwner = nullptr;
    std::vector<AlsaVoice*> voices;

protected:
    void audibilityChanged(bool audible) override;
    void pausedChanged(bool paused) override;

private:
    AlsaAudio(std::function<double()> clock, std::unique_ptr<Sink> sink, QString deviceName);
    void run();
    void setRunning(bool running);
    void pauseDevice();
    void silence();
    void sound();

    std::unique_ptr<Sink> sink_;
    QString deviceName_;
    bool running_ = false; // the main thread's view
    // The audio thread's orders, under mixer.lock.
    bool runOrder_ = false;
    bool quit_ = false;
    std::condition_variable wake_;
    std::thread thread_;
    QObject mainThread_;
    QTimer idleTimer_; // the last sound has ended (or should have): stop the device
    QTimer fadeTimer_; // what played has faded out: stop the device
};

// What both kinds of voice share: a track of the mixer, the clip, its looping, and the time
// kept while the voice is not on the device.
class AlsaVoice : public AudioVoice {
public:
    AlsaVoice(AlsaAudio& out, float gain) : out_(out)
    {
        track_.gain = gain;
        std::lock_guard lock(out_.mixer.lock);
        out_.mixer.tracks.push_back(&track_);
        out_.voices.push_back(this);
    }
    ~AlsaVoice() override
    {
        std::erase(out_.voices, this);
        std::lock_guard lock(out_.mixer.lock);
        std::erase(out_.mixer.tracks, &track_);
    }

    // Sound can no longer be heard: the voice keeps time from where it is. Its track goes
    // on at no gain until stopTrack(), so that what plays fades out rather than clicks.
    virtual void hold() = 0;
    // The device runs again.
    virtual void carryOn() {}

    void stopTrack()
    {
        std::unique_ptr<VorbisStream> stream;
        std::lock_guard lock(out_.mixer.lock);
        track_.playing = false;
        track_.pcm.reset();
        track_.stream.swap(stream);
        onDevice_ = false;
    }
    // On the device and not yet ended.
    bool sounding() const { return onDevice_ && trackPlaying(); }
    bool looping() const { return loop_; }
    double secondsLeft() const { return std::max(0.0, clip_->length() - trackOffset()); }

protected:
    bool begin(AudioClipPtr clip, bool loop)
    {
        stop();
        clip_ = std::move(clip);
        loop_ = loop;
        startedAt_ = out_.now();
        return bool(clip_);
    }

    // Starts the track on the clip's samples from `at` seconds in.
    bool startTrack(double at)
    {
        at = std::max(0.0, at);
        std::shared_ptr<const Pcm> pcm;
        std::unique_ptr<VorbisStream> stream;
        unsigned rate = 0;
        if (clip_->data().startsWith("OggS")) {
            stream = VorbisStream::open(clip_->data(), at);
            if (!stream) {
                qCWarning(lcAudio, "cannot decode %s", qPrintable(clip_->name()));
                return false;
            }
            rate = stream->rate;
        } else {
            pcm = out_.pcm(clip_);
            if (!pcm) return false;
            rate = pcm->rate;
        }
        {
            std::lock_guard lock(out_.mixer.lock);
            track_.position = quint64(at * rate * 4294967296.0);
            track_.rate = rate;
            track_.pcm = std::move(pcm);
            track_.stream.swap(stream); // the one it replaces goes after the lock
            track_.loop = loop_;
            track_.rampIn = at > 0.01 ? kRampFrames : 0;
            track_.playing = true;
        }
        onDevice_ = true;
        out_.reschedule();
        return true;
    }
    bool trackPlaying() const
    {
        std::lock_guard lock(out_.mixer.lock);
        return track_.playing;
    }
    double trackOffset() const
    {
        std::lock_guard lock(out_.mixer.lock);
        return track_.rate ? double(track_.position) / 4294967296.0 / track_.rate : 0.0;
    }

    // Keeping time: a clip started at `startedAt_` (sound time) plays for its length, a
    // looping one until stopped.
    bool timePlaying() const { return held_ && (loop_ || out_.now() < startedAt_ + clip_->length()); }
    double position() const
    {
        const double into = out_.now() - startedAt_;
        const double length = clip_->length();
        return loop_ && length > 0 ? std::fmod(into, length) : into;
    }
    void changeLoop(bool loop)
    {
        // Keeping time, the round that plays now is the last: its start becomes the clip's start.
        if (loop_ && !loop && timePlaying() && clip_->length() > 0) startedAt_ = out_.now() - position();
        loop_ = loop;
        // On the device, the round that plays now becomes the last as well.
        if (onDevice_) {
            {
                std::lock_guard lock(out_.mixer.lock);
                track_.loop = loop;
            }
            out_.reschedule();
        }
    }

    AlsaAudio& out_;
    Track track_;
    AudioClipPtr clip_;
    bool loop_ = false;
    bool held_ = false;
    bool onDevice_ = false;
    double startedAt_ = 0;
};

class EffectVoice final : public AlsaVoice {
public:
    explicit EffectVoice(AlsaAudio& out) : AlsaVoice(out, 1.0f) {}

    void play(AudioClipPtr clip, bool loop) override
    {
        if (!begin(std::move(clip), loop)) return;
        if (!out_.ensureRunning()) {
            held_ = true;
            return;
        }
        startTrack(0);
    }

    void stop() override
    {
        stopTrack();
        held_ = false;
    }

    bool isPlaying() const override { return onDevice_ ? trackPlaying() : timePlaying(); }
    void setLoop(bool loop) override { changeLoop(loop); }

    // An effect is short: the rest of it is not heard again when the device comes back.
    void hold() override
    {
        if (!onDevice_) return;
        held_ = trackPlaying();
        onDevice_ = false;
    }
};

class MusicVoice final : public AlsaVoice {
public:
    explicit MusicVoice(AlsaAudio& out) : AlsaVoice(out, kMusicGain) {}

    void play(AudioClipPtr clip, bool loop) override
    {
        if (!begin(std::move(clip), loop)) return;
        if (AlsaVoice* other = out_.musicOwner) other->stop();
        out_.musicOwner = this;
        held_ = true;
        if (out_.ensureRunning()) carryOn();
    }

    void stop() override
    {
        if (out_.musicOwner != this) return;
        out_.musicOwner = nullptr;
        stopTrack();
        held_ = false;
        out_.reschedule();
    }

    bool isPlaying() const override
    {
        if (out_.musicOwner != this) return false;
        return held_ ? timePlaying() : trackPlaying();
    }

    void setLoop(bool loop) override { changeLoop(loop); }

    void hold() override
    {
        if (out_.musicOwner != this || held_) return;
        onDevice_ = false;
        if (!trackPlaying()) {
            out_.musicOwner = nullptr; // it had ended
            return;
        }
        startedAt_ = out_.now() - trackOffset();
        held_ = true;
    }

    // On the device from where the time kept has got to.
    void carryOn() override
    {
        if (out_.musicOwner != this || !held_) return;
        if (!timePlaying()) {
            out_.musicOwner = nullptr;
            held_ = false;
            return;
        }
        if (startTrack(std::max(0.0, position()))) held_ = false;
    }
};

AlsaAudio::AlsaAudio(std::function<double()> clock, std::unique_ptr<Sink> sink, QString deviceName)
    : Audio(std::move(clock)), sink_(std::move(sink)), deviceName_(std::move(deviceName))
{
    idleTimer_.setSingleShot(true);
    QObject::connect(&idleTimer_, &QTimer::timeout, &mainThread_, [this] {
        const bool busy = std::any_of(voices.begin(), voices.end(), [](AlsaVoice* v) { return v->sounding(); });
        if (busy) reschedule();
        else pauseDevice();
    });
    fadeTimer_.setSingleShot(true);
    QObject::connect(&fadeTimer_, &QTimer::timeout, &mainThread_, [this] {
        if (!isAudible() || isPaused()) pauseDevice();
    });
    thread_ = std::thread([this] { run(); });
}

std::unique_ptr<AlsaAudio> AlsaAudio::open(std::function<double()> clock)
{
    if (outputOpen) return nullptr;
    const QString name = qEnvironmentVariable("ODDWORD_AUDIO_DEVICE", QStringLiteral("default"));
    QByteArray why;
    std::unique_ptr<Sink> sink = Sink::open(name, why);
    if (!sink) {
        qCInfo(lcAudio, "no audio device (%s); playing silently", why.constData());
        return nullptr;
    }
    outputOpen = true;
    std::unique_ptr<AlsaAudio> out(new AlsaAudio(std::move(clock), std::move(sink), name));
    return out;
}

AlsaAudio::~AlsaAudio()
{
    {
        std::lock_guard lock(mixer.lock);
        quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
    outputOpen = false;
}

// The audio thread: mixes and plays a period at a time while it is told to run, and sleeps
// on its condition otherwise.
void AlsaAudio::run()
{
    std::vector<qint16> period(sink_->periodFrames() * kChannels);
    bool playing = false;
    std::unique_lock lock(mixer.lock);
    for (;;) {
        if (!runOrder_ && playing) {
            lock.unlock();
            sink_->stop();
            lock.lock();
            playing = false;
        }
        wake_.wait(lock, [this] { return quit_ || runOrder_; });
        if (quit_) break;
        if (!playing) {
            lock.unlock();
            sink_->start();
            lock.lock();
            playing = true;
        }
        mixer.mix(period.data(), sink_->periodFrames(), sink_->rate());
        lock.unlock();
        sink_->write(period.data());
        lock.lock();
    }
    lock.unlock();
    if (playing) sink_->stop();
}

void AlsaAudio::setRunning(bool running)
{
    if (running_ == running) return;
    running_ = running;
    {
        std::lock_guard lock(mixer.lock);
        runOrder_ = running;
        if (running) mixer.master = mixer.masterTarget = 1.0f;
    }
    wake_.notify_one();
}

void AlsaAudio::pauseDevice()
{
    idleTimer_.stop();
    fadeTimer_.stop();
    if (!running_) return;
    for (AlsaVoice* v : voices) {
        v->hold();
        v->stopTrack();
    }
    setRunning(false);
}

bool AlsaAudio::ensureRunning()
{
    if (!isAudible() || isPaused()) return false;
    if (fadeTimer_.isActive()) {
        // Heard again while fading out: every voice keeps time since the fade began.
        fadeTimer_.stop();
        for (AlsaVoice* v : voices) v->stopTrack();
        std::lock_guard lock(mixer.lock);
        mixer.master = mixer.masterTarget = 1.0f;
    }
    setRunning(true);
    return true;
}

void AlsaAudio::reschedule()
{
    if (!running_ || fadeTimer_.isActive()) return;
    double lastEnd = 0;
    for (AlsaVoice* v : voices) {
        if (!v->sounding()) continue;
        if (v->looping()) {
            idleTimer_.stop(); // plays until its looping is changed or it is stopped
            return;
        }
        lastEnd = std::max(lastEnd, v->secondsLeft());
    }
    idleTimer_.start(int(std::ceil(lastEnd * 1000)) + kIdleCloseMs);
}

void AlsaAudio::silence()
{
    if (!running_ || fadeTimer_.isActive()) return;
    idleTimer_.stop();
    {
        std::lock_guard lock(mixer.lock);
        mixer.masterTarget = 0.0f;
    }
    for (AlsaVoice* v : voices) v->hold();
    fadeTimer_.start(kFadeOutMs);
}

void AlsaAudio::sound()
{
    const bool fading = fadeTimer_.isActive();
    const bool musicWaits = musicOwner && musicOwner->isPlaying();
    if (!fading && !musicWaits) return;
    if (!ensureRunning()) return;
    for (AlsaVoice* v : voices) v->carryOn();
    reschedule();
}

std::unique_ptr<AudioVoice> AlsaAudio::createVoice(AudioStream stream)
{
    if (stream == AudioStream::Music) return std::make_unique<MusicVoice>(*this);
    return std::make_unique<EffectVoice>(*this);
}

std::shared_ptr<const Pcm> AlsaAudio::pcm(const AudioClipPtr& clip)
{
    // Only the header is read: the samples stay in the clip's bytes, which the track holds
    // on to while it plays them.
    auto pcm = std::make_shared<Pcm>();
    if (!wavPcm(clip->data(), *pcm)) {
        qCWarning(lcAudio, "cannot decode %s", qPrintable(clip->name()));
        return nullptr;
    }
    return pcm;
}

void AlsaAudio::audibilityChanged(bool audible)
{
    if (audible && !isPaused()) sound();
    else silence();
}

void AlsaAudio::pausedChanged(bool paused)
{
    if (!paused && isAudible()) sound();
    else silence();
}

} // namespace
} // namespace platform

// The module's one entry point (AudioModule.h).
extern "C" Q_DECL_EXPORT platform::Audio* ODDWORD_AUDIO_MODULE_ENTRY(std::function<double()> clock)
{
    return platform::AlsaAudio::open(std::move(clock)).release();
}
static_assert(std::is_same_v<decltype(&ODDWORD_AUDIO_MODULE_ENTRY), platform::AudioModuleEntry>);
