// The OpenAL Soft output: every voice is an OpenAL source, which the library mixes on its
// own thread; WAV effects go to OpenAL as they are, the Ogg Vorbis music is decoded once
// with libvorbisfile (the game's pieces are short, about half a megabyte of samples each).
// Nothing else is linked: OpenAL Soft loads its PulseAudio or ALSA back end when it opens
// the device, and no decoder for a format the game does not play is mapped.
//
// The device runs only while something is heard: a running device has a thread that wakes
// every audio period, even to play silence. It pauses a moment after the last sound ends,
// and at once (after a short fade) when the sound is muted or the app paused; it runs again
// within the call that plays the next sound. Voices that play while it is paused (muted)
// keep time on the clock instead, and the music carries on from where it would be when it
// runs again. When a sound ends is known from its length, so no thread of the game polls.
//
// Built as a module of its own, linked against OpenAL Soft and libvorbisfile, which the
// program opens when it first wants a sound (AudioModule.h).
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <vorbis/vorbisfile.h>

#include <QLoggingCategory>
#include <QObject>
#include <QTimer>
#include <QtEndian>
#include <dlfcn.h>
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/desktop/AudioModule.h"

Q_LOGGING_CATEGORY(lcAudio, "oddword.audio", QtInfoMsg)

namespace platform {
namespace {

// The music sits under the effects: the clips are made equally loud, and a tap must stay
// clear above the background.
constexpr float kMusicGain = 0.55f;
// How long the device runs on after the last sound has ended: taps in a row must not
// start and stop it for each one.
constexpr int kIdleCloseMs = 1000;
// Muting or pausing fades out what plays before the device stops: a sound cut off in the
// middle of a wave clicks. OpenAL Soft ramps a gain change over one update (about 20 ms).
constexpr int kFadeOutMs = 50;

// One output per process: the game has one set of voices.
bool outputOpen = false;

// ---------------------------------------------------------------- ALSA's messages

// Without a sound card, ALSA prints a paragraph of configuration errors while OpenAL Soft
// looks for a device. libasound is already mapped (OpenAL Soft's sndio back end links it):
// its messages are caught here, the first kept to say why in one line, later ones logged.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
QByteArray alsaFirstError;
bool alsaCollecting = false;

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

void catchAlsaErrors()
{
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"))) set(&alsaError);
}

// ---------------------------------------------------------------- decoding

struct Pcm {
    ALenum format = 0;
    ALsizei rate = 0;
    const char* data = nullptr;
    ALsizei size = 0;
    std::vector<char> owned; // decoded samples, when they are not the clip's own bytes
};

// The samples of a RIFF PCM file (8 or 16 bits, mono or stereo), pointing into its bytes.
bool wavPcm(const QByteArray& d, Pcm& out)
{
    if (d.size() < 12 || !d.startsWith("RIFF") || d.mid(8, 4) != "WAVE") return false;
    int channels = 0, bits = 0;
    qsizetype pos = 12;
    while (pos + 8 <= d.size()) {
        const char* id = d.constData() + pos;
        const quint32 size = qFromLittleEndian<quint32>(d.constData() + pos + 4);
        const qsizetype body = pos + 8;
        if (!std::memcmp(id, "fmt ", 4) && size >= 16 && body + 16 <= d.size()) {
            if (qFromLittleEndian<quint16>(d.constData() + body) != 1) return false; // not plain PCM
            channels = qFromLittleEndian<quint16>(d.constData() + body + 2);
            out.rate = ALsizei(qFromLittleEndian<quint32>(d.constData() + body + 4));
            bits = qFromLittleEndian<quint16>(d.constData() + body + 14);
        } else if (!std::memcmp(id, "data", 4)) {
            if (channels == 1) out.format = bits == 8 ? AL_FORMAT_MONO8 : bits == 16 ? AL_FORMAT_MONO16 : 0;
            if (channels == 2) out.format = bits == 8 ? AL_FORMAT_STEREO8 : bits == 16 ? AL_FORMAT_STEREO16 : 0;
            const int frame = channels * bits / 8;
            if (!out.format || out.rate <= 0 || frame <= 0) return false;
            qsizetype available = std::min<qsizetype>(size, d.size() - body);
            available -= available % frame;
            out.data = d.constData() + body;
            out.size = ALsizei(available);
            return available > 0;
        }
        pos = body + size + (size & 1); // chunks are padded to an even size
    }
    return false;
}

struct MemoryFile {
    const QByteArray* bytes;
    qsizetype at = 0;
};

size_t memRead(void* to, size_t size, size_t count, void* source)
{
    auto* f = static_cast<MemoryFile*>(source);
    const size_t n = std::min<size_t>(size * count, size_t(f->bytes->size() - f->at));
    std::memcpy(to, f->bytes->constData() + f->at, n);
    f->at += qsizetype(n);
    return size ? n / size : 0;
}

int memSeek(void* source, ogg_int64_t offset, int whence)
{
    auto* f = static_cast<MemoryFile*>(source);
    const qint64 base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->at : f->bytes->size();
    const qint64 to = base + offset;
    if (to < 0 || to > f->bytes->size()) return -1;
    f->at = qsizetype(to);
    return 0;
}

long memTell(void* source) { return long(static_cast<MemoryFile*>(source)->at); }

// The whole of an Ogg Vorbis stream as 16-bit samples.
bool vorbisPcm(const QByteArray& d, Pcm& out)
{
    MemoryFile file{&d};
    OggVorbis_File vf;
    const ov_callbacks callbacks{memRead, memSeek, nullptr, memTell};
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) return false;
    const vorbis_info* info = ov_info(&vf, -1);
    const bool ok = info && (info->channels == 1 || info->channels == 2);
    if (ok) {
        out.format = info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        out.rate = ALsizei(info->rate);
        const ogg_int64_t frames = ov_pcm_total(&vf, -1);
        if (frames > 0) out.owned.reserve(size_t(frames) * size_t(info->channels) * 2);
        char block[16384];
        int section = 0;
        for (;;) {
            const long got = ov_read(&vf, block, sizeof block, Q_BYTE_ORDER == Q_BIG_ENDIAN, 2, 1, &section);
            if (got == OV_HOLE) continue;
            if (got <= 0) break;
            out.owned.insert(out.owned.end(), block, block + got);
        }
        out.owned.shrink_to_fit();
        out.data = out.owned.data();
        out.size = ALsizei(out.owned.size());
    }
    ov_clear(&vf);
    return ok && out.size > 0;
}

// ---------------------------------------------------------------- the output

class AlVoice;

class AlAudio final : public Audio {
public:
    static std::unique_ptr<AlAudio> open(std::function<double()> clock);
    ~AlAudio() override;

    std::unique_ptr<AudioVoice> createVoice(AudioStream stream) override;
    QString outputName() const override { return QStringLiteral("openal:") + deviceName_; }
    bool isDeviceOpen() const override { return running_; }

    // The OpenAL buffer of a clip, made the first time; 0 when it does not decode.
    ALuint buffer(const AudioClipPtr& clip);
    // Lets go of the buffers of the music clips other than `keep`.
    void releaseIdleMusic(const AudioClip* keep);
    double now() const { return soundTime(); }
    // Runs the device if sound may be heard now; false when it may not (muted, paused):
    // the voice then keeps time instead.
    bool ensureRunning();
    // Something started, stopped or changed its looping: when the device may stop is
    // worked out again.
    void reschedule();

    AlVoice* musicOwner = nullptr;
    std::vector<AlVoice*> voices;

protected:
    void audibilityChanged(bool audible) override;
    void pausedChanged(bool paused) override;

private:
    AlAudio(std::function<double()> clock, ALCdevice* device, ALCcontext* context);
    void pauseDevice();
    void silence();
    void sound();

    struct Decoded {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
        bool music = false;
    };

    ALCdevice* device_;
    ALCcontext* context_;
    LPALCDEVICEPAUSESOFT pause_ = nullptr;
    LPALCDEVICERESUMESOFT resume_ = nullptr;
    QString deviceName_;
    bool running_ = true;
    std::unordered_map<const AudioClip*, Decoded> cache_;
    QObject mainThread_;
    QTimer idleTimer_; // the last sound has ended (or should have): stop the device
    QTimer fadeTimer_; // what played has faded out: stop the device
};

// What both kinds of voice share: a source, the clip, its looping, and the time kept while
// the voice is not on the device.
class AlVoice : public AudioVoice {
public:
    explicit AlVoice(AlAudio& out, float gain) : out_(out)
    {
        alGenSources(1, &source_);
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE); // in the middle, at full level
        alSource3f(source_, AL_POSITION, 0, 0, 0);
        alSourcef(source_, AL_GAIN, gain);
        out_.voices.push_back(this);
    }
    ~AlVoice() override
    {
        std::erase(out_.voices, this);
        alSourceStop(source_);
        alDeleteSources(1, &source_);
    }

    // Sound can no longer be heard: the voice keeps time from where it is. Its source goes
    // on at no gain until silenced(), so that what plays fades out rather than clicks.
    virtual void hold() = 0;
    // Stops the source, whatever the voice plays.
    void stopSource()
    {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        onDevice_ = false;
    }
    // The device runs again.
    virtual void carryOn() {}

    // On the device and not yet ended; 0 seconds left for a looping one means "until stopped".
    bool sounding() const { return onDevice_ && sourcePlaying(); }
    bool looping() const { return loop_; }
    double secondsLeft() const
    {
        ALfloat at = 0;
        alGetSourcef(source_, AL_SEC_OFFSET, &at);
        return std::max(0.0, clip_->length() - at);
    }

protected:
    bool begin(AudioClipPtr clip, bool loop)
    {
        stop();
        clip_ = std::move(clip);
        loop_ = loop;
        startedAt_ = out_.now();
        return bool(clip_);
    }

    // Starts the source on the clip's buffer from `at` seconds in.
    bool startSource(double at)
    {
        const ALuint buffer = out_.buffer(clip_);
        if (!buffer) return false;
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, ALint(buffer));
        alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
        if (at > 0) alSourcef(source_, AL_SEC_OFFSET, ALfloat(at));
        alSourcePlay(source_);
        onDevice_ = true;
        out_.reschedule();
        return true;
    }
    bool sourcePlaying() const
    {
        ALint state = AL_STOPPED;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    double sourceOffset() const
    {
        ALfloat at = 0;
        alGetSourcef(source_, AL_SEC_OFFSET, &at);
        return at;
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
        // A source's looping may change while it plays: the round it plays is then its last.
        if (onDevice_) {
            alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
            out_.reschedule();
        }
    }

    AlAudio& out_;
    ALuint source_ = 0;
    AudioClipPtr clip_;
    bool loop_ = false;
    bool held_ = false;
    bool onDevice_ = false;
    double startedAt_ = 0;
};

class EffectVoice final : public AlVoice {
public:
    explicit EffectVoice(AlAudio& out) : AlVoice(out, 1.0f) {}

    void play(AudioClipPtr clip, bool loop) override
    {
        if (!begin(std::move(clip), loop)) return;
        if (!out_.ensureRunning()) {
            held_ = true;
            return;
        }
        startSource(0);
    }

    void stop() override
    {
        stopSource();
        held_ = false;
    }

    bool isPlaying() const override { return onDevice_ ? sourcePlaying() : timePlaying(); }
    void setLoop(bool loop) override { changeLoop(loop); }

    // An effect is short: the rest of it is not heard again when the device comes back.
    void hold() override
    {
        if (!onDevice_) return;
        held_ = sourcePlaying();
        onDevice_ = false;
    }
};

class MusicVoice final : public AlVoice {
public:
    explicit MusicVoice(AlAudio& out) : AlVoice(out, kMusicGain) {}

    void play(AudioClipPtr clip, bool loop) override
    {
        if (!begin(std::move(clip), loop)) return;
        if (AlVoice* other = out_.musicOwner) other->stop();
        out_.musicOwner = this;
        out_.releaseIdleMusic(clip_.get());
        held_ = true;
        if (out_.ensureRunning()) carryOn();
    }

    void stop() override
    {
        if (out_.musicOwner != this) return;
        out_.musicOwner = nullptr;
        stopSource();
        held_ = false;
        out_.reschedule();
    }

    bool isPlaying() const override
    {
        if (out_.musicOwner != this) return false;
        return held_ ? timePlaying() : sourcePlaying();
    }

    void setLoop(bool loop) override { changeLoop(loop); }

    void hold() override
    {
        if (out_.musicOwner != this || held_) return;
        onDevice_ = false;
        if (!sourcePlaying()) {
            out_.musicOwner = nullptr; // it had ended
            return;
        }
        startedAt_ = out_.now() - sourceOffset();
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
        if (startSource(std::max(0.0, position()))) held_ = false;
    }
};

AlAudio::AlAudio(std::function<double()> clock, ALCdevice* device, ALCcontext* context)
    : Audio(std::move(clock)), device_(device), context_(context)
{
    pause_ = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device_, "alcDevicePauseSOFT"));
    resume_ = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device_, "alcDeviceResumeSOFT"));
    if (const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER)) deviceName_ = QString::fromUtf8(name);
    idleTimer_.setSingleShot(true);
    QObject::connect(&idleTimer_, &QTimer::timeout, &mainThread_, [this] {
        const bool busy = std::any_of(voices.begin(), voices.end(), [](AlVoice* v) { return v->sounding(); });
        if (busy) reschedule();
        else pauseDevice();
    });
    fadeTimer_.setSingleShot(true);
    QObject::connect(&fadeTimer_, &QTimer::timeout, &mainThread_, [this] {
        if (!isAudible() || isPaused()) pauseDevice();
    });
}

std::unique_ptr<AlAudio> AlAudio::open(std::function<double()> clock)
{
    if (outputOpen) return nullptr;
    // OpenAL Soft's own error lines (a device that does not open) are said once, below.
    qputenv("ALSOFT_LOGLEVEL", qEnvironmentVariable("ALSOFT_LOGLEVEL", QStringLiteral("0")).toUtf8());
    catchAlsaErrors();
    alsaCollecting = true;
    ALCdevice* device = alcOpenDevice(nullptr);
    alsaCollecting = false;
    if (!device) {
        const QByteArray why = alsaFirstError.isEmpty() ? QByteArray("no back end of OpenAL Soft found one") : "ALSA: " + alsaFirstError;
        qCInfo(lcAudio, "no audio device (%s); playing silently", why.constData());
        return nullptr;
    }
    // The game's clips are mono: no HRTF, no reverb send.
    const ALCint attributes[] = {ALC_HRTF_SOFT, ALC_FALSE, ALC_MAX_AUXILIARY_SENDS, 0, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        qCInfo(lcAudio, "OpenAL Soft made no context on %s; playing silently", alcGetString(device, ALC_DEVICE_SPECIFIER));
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    outputOpen = true;
    std::unique_ptr<AlAudio> out(new AlAudio(std::move(clock), device, context));
    out->reschedule(); // nothing plays yet
    return out;
}

AlAudio::~AlAudio()
{
    for (auto& [key, d] : cache_) alDeleteBuffers(1, &d.buffer);
    cache_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
    outputOpen = false;
}

void AlAudio::pauseDevice()
{
    idleTimer_.stop();
    fadeTimer_.stop();
    if (!running_) return;
    for (AlVoice* v : voices) {
        v->hold();
        v->stopSource();
    }
    if (pause_) pause_(device_);
    running_ = false;
}

bool AlAudio::ensureRunning()
{
    if (!isAudible() || isPaused()) return false;
    if (fadeTimer_.isActive()) {
        // Heard again while fading out: every voice keeps time since the fade began.
        fadeTimer_.stop();
        for (AlVoice* v : voices) v->stopSource();
    }
    alListenerf(AL_GAIN, 1.0f);
    if (!running_) {
        if (resume_) resume_(device_);
        running_ = true;
    }
    return true;
}

void AlAudio::reschedule()
{
    if (!running_ || fadeTimer_.isActive()) return;
    double lastEnd = 0;
    for (AlVoice* v : voices) {
        if (!v->sounding()) continue;
        if (v->looping()) {
            idleTimer_.stop(); // plays until its looping is changed or it is stopped
            return;
        }
        lastEnd = std::max(lastEnd, v->secondsLeft());
    }
    idleTimer_.start(int(std::ceil(lastEnd * 1000)) + kIdleCloseMs);
}

void AlAudio::silence()
{
    if (!running_ || fadeTimer_.isActive()) return;
    idleTimer_.stop();
    alListenerf(AL_GAIN, 0.0f);
    for (AlVoice* v : voices) v->hold();
    fadeTimer_.start(kFadeOutMs);
}

void AlAudio::sound()
{
    const bool fading = fadeTimer_.isActive();
    const bool musicWaits = musicOwner && musicOwner->isPlaying();
    if (!fading && !musicWaits) return;
    if (!ensureRunning()) return;
    for (AlVoice* v : voices) v->carryOn();
    reschedule();
}

std::unique_ptr<AudioVoice> AlAudio::createVoice(AudioStream stream)
{
    if (stream == AudioStream::Music) return std::make_unique<MusicVoice>(*this);
    return std::make_unique<EffectVoice>(*this);
}

ALuint AlAudio::buffer(const AudioClipPtr& clip)
{
    // A buffer lives as long as its clip; entries of clips that are gone (their address
    // may come back for a new clip) are dropped here.
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    Decoded& d = cache_[clip.get()];
    if (d.clip.expired()) {
        d.clip = clip;
        Pcm pcm;
        if (!wavPcm(clip->data(), pcm)) {
            pcm = Pcm();
            if (!vorbisPcm(clip->data(), pcm)) {
                qCWarning(lcAudio, "cannot decode %s", qPrintable(clip->name()));
                cache_.erase(clip.get());
                return 0;
            }
            d.music = true;
        }
        alGetError();
        alGenBuffers(1, &d.buffer);
        alBufferData(d.buffer, pcm.format, pcm.data, pcm.size, pcm.rate);
        if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
            qCWarning(lcAudio, "OpenAL takes no samples of %s (error 0x%x)", qPrintable(clip->name()), unsigned(error));
            alDeleteBuffers(1, &d.buffer);
            cache_.erase(clip.get());
            return 0;
        }
    }
    return d.buffer;
}

void AlAudio::releaseIdleMusic(const AudioClip* keep)
{
    // A decoded music piece is half a megabyte: only the one about to play is kept. The
    // others are on no source (the music stream has one voice at a time, and a voice
    // that leaves it lets go of its buffer).
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.music && it->first != keep) {
            alDeleteBuffers(1, &it->second.buffer);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

void AlAudio::audibilityChanged(bool audible)
{
    if (audible && !isPaused()) sound();
    else silence();
}

void AlAudio::pausedChanged(bool paused)
{
    if (!paused && isAudible()) sound();
    else silence();
}

} // namespace
} // namespace platform

// The module's one entry point (AudioModule.h).
extern "C" Q_DECL_EXPORT platform::Audio* ODDWORD_AUDIO_MODULE_ENTRY(std::function<double()> clock)
{
    return platform::AlAudio::open(std::move(clock)).release();
}
static_assert(std::is_same_v<decltype(&ODDWORD_AUDIO_MODULE_ENTRY), platform::AudioModuleEntry>);
