// The SDL_mixer output: music on SDL_mixer's one music stream, effects on its channels.
// The device is open only while something is heard: an open device has a thread that
// wakes every audio period, even to play silence. It closes a moment after the last sound
// ends, and at once when the sound is muted or the app paused; it opens again within the
// call that plays the next sound. Voices that play while it is closed (muted) keep time on
// the clock instead, and the music carries on from where it would be when it opens again.
// Nothing of the game runs on SDL's audio thread: it only posts "something ended" to the
// main thread.
//
// Built as a module of its own, linked against SDL and SDL_mixer, which the program opens
// when it first wants a sound (AudioModule.h).
#include <SDL.h>
#include <SDL_mixer.h>

#include <QLoggingCategory>
#include <QObject>
#include <QTimer>
#include <cmath>
#include <algorithm>
#include <type_traits>
#include <unordered_map>

#include "platform/common/AudioModule.h"

Q_LOGGING_CATEGORY(lcAudio, "oddword.audio", QtInfoMsg)

namespace platform {
namespace {

constexpr int kChannels = 32;
// The music sits under the effects: the clips are made equally loud, and a tap must stay
// clear above the background.
constexpr int kMusicVolume = MIX_MAX_VOLUME * 55 / 100;
// Samples per audio period. The longest period that keeps a tap's sound within 50 ms of
// the tap: at 44.1 kHz 1024 samples are 23 ms, and a new sound waits at most for the
// period being mixed plus the one being played. Shorter would only wake the audio thread
// more often while music plays.
constexpr int kPeriodSamples = 1024;
// How long the device stays open after the last sound has ended: taps in a row must not
// open and close it for each one.
constexpr int kIdleCloseMs = 1000;
// Muting or pausing fades out what plays this long before the device closes: a sound cut
// off in the middle of a wave clicks.
constexpr int kFadeOutMs = 25;

// SDL's audio can be opened once per process.
bool sdlAudioOpen = false;

class SdlVoice;

class SdlAudio final : public Audio {
public:
    static std::unique_ptr<SdlAudio> open(std::function<double()> clock);
    ~SdlAudio() override;

    std::unique_ptr<AudioVoice> createVoice(AudioStream stream) override;
    QString outputName() const override { return QStringLiteral("sdl:") + QString::fromUtf8(SDL_GetCurrentAudioDriver()); }
    bool isDeviceOpen() const override { return deviceOpen_; }

    Mix_Chunk* chunk(const AudioClipPtr& clip);
    Mix_Music* music(const AudioClipPtr& clip);
    double now() const { return soundTime(); }
    // Opens the device if sound may be heard now; false when it may not (muted, paused) or
    // the device does not open: the voice then keeps time instead.
    bool ensureOpen();

    // Which voice started what plays on each channel, and which voice has the music stream
    // (on the device or keeping time), so that a voice whose channel or stream has been
    // taken over does not count as playing.
    const void* channelOwner[kChannels] = {};
    SdlVoice* musicOwner = nullptr;
    std::vector<SdlVoice*> voices;

protected:
    void audibilityChanged(bool audible) override;
    void pausedChanged(bool paused) override;

private:
    explicit SdlAudio(std::function<double()> clock);
    bool openDevice();
    static void setUpMixer();
    void closeDevice();
    // Sound can no longer be heard: every voice keeps time from where it is, and the device
    // closes once what played has faded out.
    void silence();
    // Sound can be heard again: the music that keeps time goes on on the device.
    void sound();
    // After something ended (posted from the audio thread): close when nothing plays.
    void checkIdle();

    struct Decoded {
        std::weak_ptr<const AudioClip> clip;
        QByteArray bytes; // the music decoder streams from these
        QByteArray samples; // an effect in the device's format, which its chunk plays from
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
    };
    Decoded& decoded(const AudioClipPtr& clip);
    static void release(Decoded& d);
    static void somethingEnded();

    std::unordered_map<const AudioClip*, Decoded> cache_;
    bool deviceOpen_ = false;
    int frequency_ = 44100;
    Uint16 format_ = AUDIO_S16SYS;
    int channels_ = 2;
    QObject mainThread_; // receives what the audio thread posts
    QTimer closeTimer_;
    static SdlAudio* current_;
};

SdlAudio* SdlAudio::current_ = nullptr;

// What both kinds of voice share: the clip, its looping, and the time kept while the
// voice is not on the device.
class SdlVoice : public AudioVoice {
public:
    explicit SdlVoice(SdlAudio& out) : out_(out) { out_.voices.push_back(this); }
    ~SdlVoice() override { std::erase(out_.voices, this); }

    // Leaves the device (which is about to close) and keeps time from where it is.
    virtual void hold() = 0;
    // The device is open again.
    virtual void carryOn() {}

protected:
    // What every play does first: the voice stops what it played and takes the new clip,
    // starting now. False when there is no clip to play.
    bool begin(AudioClipPtr clip, bool loop)
    {
        stop();
        clip_ = std::move(clip);
        loop_ = loop;
        startedAt_ = out_.now();
        return bool(clip_);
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
    void timeSetLoop(bool loop)
    {
        // The round that plays now is the last: its start becomes the clip's start.
        if (loop_ && !loop && timePlaying() && clip_->length() > 0) startedAt_ = out_.now() - position();
    }

    SdlAudio& out_;
    AudioClipPtr clip_;
    bool loop_ = false;
    bool held_ = false;
    double startedAt_ = 0;
};

class EffectVoice final : public SdlVoice {
public:
    using SdlVoice::SdlVoice;
    ~EffectVoice() override { stop(); }

    void play(AudioClipPtr clip, bool loop) override
    {
        if (!begin(std::move(clip), loop)) return;
        if (!out_.ensureOpen()) {
            held_ = true;
            return;
        }
        Mix_Chunk* c = out_.chunk(clip_);
        if (!c) return;
        channel_ = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        if (channel_ >= 0 && channel_ < kChannels) out_.channelOwner[channel_] = this;
        else channel_ = -1; // every channel busy: this effect is not heard
    }

    void stop() override
    {
        if (owns()) {
            out_.channelOwner[channel_] = nullptr;
            Mix_HaltChannel(channel_);
        }
        channel_ = -1;
        held_ = false;
    }

    bool isPlaying() const override { return owns() ? bool(Mix_Playing(channel_)) : timePlaying(); }

    void setLoop(bool loop) override
    {
        // A channel's loop count is fixed when it starts: a looping effect that should
        // stop looping is cut at the end of the round it plays.
        if (loop_ && !loop && owns() && isPlaying() && clip_->length() > 0) {
            const double left = clip_->length() - position();
            Mix_ExpireChannel(channel_, std::max(1, int(left * 1000)));
        }
        timeSetLoop(loop);
        loop_ = loop;
    }

    // An effect is short: the rest of it is not heard again when the device comes back.
    void hold() override
    {
        if (!owns()) return;
        held_ = Mix_Playing(channel_);
        out_.channelOwner[channel_] = nullptr;
        channel_ = -1;
    }

private:
    bool owns() const { return channel_ >= 0 && out_.channelOwner[channel_] == this; }

    int channel_ = -1;
};

class MusicVoice final : public SdlVoice {
public:
    using SdlVoice::SdlVoice;
    ~MusicVoice() override { stop(); }

    void play(AudioClipPtr clip, bool loop) override
    {
        if (!begin(std::move(clip), loop)) return;
        if (SdlVoice* other = out_.musicOwner) other->stop();
        out_.musicOwner = this;
        held_ = true;
        if (out_.ensureOpen()) carryOn();
    }

    void stop() override
    {
        if (out_.musicOwner != this) return;
        out_.musicOwner = nullptr;
        if (!held_) Mix_HaltMusic();
        held_ = false;
    }

    bool isPlaying() const override
    {
        if (out_.musicOwner != this) return false;
        return held_ ? timePlaying() : bool(Mix_PlayingMusic());
    }

    void setLoop(bool loop) override
    {
        if (loop != loop_ && out_.musicOwner == this && !held_ && Mix_PlayingMusic()) {
            // The stream's loop count is fixed when it starts: start again with the new
            // one at the same place.
            Mix_Music* m = out_.music(clip_);
            const double at = Mix_GetMusicPosition(m);
            if (Mix_PlayMusic(m, loop ? -1 : 1) == 0 && at > 0) Mix_SetMusicPosition(at);
        }
        timeSetLoop(loop);
        loop_ = loop;
    }

    void hold() override
    {
        if (out_.musicOwner != this || held_) return;
        if (!Mix_PlayingMusic()) {
            out_.musicOwner = nullptr; // it had ended
            return;
        }
        const double at = Mix_GetMusicPosition(out_.music(clip_));
        if (at >= 0) startedAt_ = out_.now() - at;
        held_ = true;
    }

    // On the device from where the time kept has got to, faded in so that it does not
    // start in the middle of a wave.
    void carryOn() override
    {
        if (out_.musicOwner != this || !held_) return;
        if (!timePlaying()) {
            out_.musicOwner = nullptr;
            held_ = false;
            return;
        }
        Mix_Music* m = out_.music(clip_);
        const double at = position();
        const int fadeMs = at > 0.01 ? kFadeOutMs : 0;
        if (m && Mix_FadeInMusicPos(m, loop_ ? -1 : 1, fadeMs, std::max(0.0, at)) == 0) held_ = false;
    }
};

SdlAudio::SdlAudio(std::function<double()> clock) : Audio(std::move(clock))
{
    closeTimer_.setSingleShot(true);
    QObject::connect(&closeTimer_, &QTimer::timeout, &mainThread_, [this] {
        if (!deviceOpen_) return;
        const bool heard = isAudible() && !isPaused();
        if (!heard || (!Mix_Playing(-1) && !Mix_PlayingMusic())) closeDevice();
    });
}

std::unique_ptr<SdlAudio> SdlAudio::open(std::function<double()> clock)
{
    if (sdlAudioOpen) return nullptr;
    // SDL must not take over SIGINT/SIGTERM: the Qt program handles its own ending.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Oddword");

    auto tryOpen = []() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, kPeriodSamples, nullptr,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) == 0)
            return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    if (!tryOpen()) {
        qCInfo(lcAudio, "no audio device (%s); playing silently on SDL's dummy driver", SDL_GetError());
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const bool opened = tryOpen();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened) {
            qCInfo(lcAudio, "SDL audio unavailable (%s)", SDL_GetError());
            return nullptr;
        }
    }
    Mix_Init(MIX_INIT_OGG);
    sdlAudioOpen = true;
    std::unique_ptr<SdlAudio> out(new SdlAudio(std::move(clock)));
    // Later openings ask for what this one got: the decoded effects are in that format.
    Mix_QuerySpec(&out->frequency_, &out->format_, &out->channels_);
    out->deviceOpen_ = true;
    current_ = out.get();
    setUpMixer();
    out->checkIdle(); // nothing plays yet
    return out;
}

SdlAudio::~SdlAudio()
{
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    current_ = nullptr;
    if (deviceOpen_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [key, d] : cache_) release(d);
    cache_.clear();
    if (deviceOpen_) Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioOpen = false;
}

void SdlAudio::somethingEnded()
{
    // On the audio thread, with the mixer locked: only post.
    if (SdlAudio* out = current_) QMetaObject::invokeMethod(&out->mainThread_, [out] { out->checkIdle(); }, Qt::QueuedConnection);
}

bool SdlAudio::openDevice()
{
    if (Mix_OpenAudioDevice(frequency_, format_, channels_, kPeriodSamples, nullptr, 0) != 0) {
        qCWarning(lcAudio, "the audio device does not open again: %s", SDL_GetError());
        return false;
    }
    deviceOpen_ = true;
    setUpMixer();
    return true;
}

// The channels, volumes and end hooks, set at each opening of the device (closing it frees the channels).
void SdlAudio::setUpMixer()
{
    Mix_ChannelFinished([](int) { somethingEnded(); });
    Mix_HookMusicFinished([] { somethingEnded(); });
    Mix_AllocateChannels(kChannels);
    Mix_MasterVolume(MIX_MAX_VOLUME);
    Mix_VolumeMusic(kMusicVolume);
}

void SdlAudio::closeDevice()
{
    closeTimer_.stop();
    for (SdlVoice* v : voices) v->hold();
    std::fill(std::begin(channelOwner), std::end(channelOwner), nullptr);
    // The music decoders belong to the open mixer; they are made again when wanted.
    for (auto& [key, d] : cache_)
        if (d.music) {
            Mix_FreeMusic(d.music);
            d.music = nullptr;
        }
    Mix_CloseAudio();
    deviceOpen_ = false;
}

bool SdlAudio::ensureOpen()
{
    if (!isAudible() || isPaused()) return false;
    closeTimer_.stop();
    return deviceOpen_ || openDevice();
}

void SdlAudio::checkIdle()
{
    if (deviceOpen_ && !Mix_Playing(-1) && !Mix_PlayingMusic() && !closeTimer_.isActive()) closeTimer_.start(kIdleCloseMs);
}

void SdlAudio::silence()
{
    if (!deviceOpen_) return;
    for (SdlVoice* v : voices) v->hold();
    std::fill(std::begin(channelOwner), std::end(channelOwner), nullptr);
    Mix_FadeOutChannel(-1, kFadeOutMs);
    Mix_FadeOutMusic(kFadeOutMs);
    closeTimer_.start(kFadeOutMs * 2);
}

void SdlAudio::sound()
{
    const bool musicWaits = musicOwner && musicOwner->isPlaying();
    if (!musicWaits || !ensureOpen()) return;
    for (SdlVoice* v : voices) v->carryOn();
}

std::unique_ptr<AudioVoice> SdlAudio::createVoice(AudioStream stream)
{
    if (stream == AudioStream::Music) return std::make_unique<MusicVoice>(*this);
    return std::make_unique<EffectVoice>(*this);
}

void SdlAudio::release(Decoded& d)
{
    if (d.chunk) Mix_FreeChunk(d.chunk);
    if (d.music) Mix_FreeMusic(d.music);
    d.chunk = nullptr;
    d.music = nullptr;
    d.samples = QByteArray();
}

SdlAudio::Decoded& SdlAudio::decoded(const AudioClipPtr& clip)
{
    // Decoded data lives as long as its clip; entries of clips that are gone (their
    // address may come back for a new clip) are dropped here.
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.clip.expired()) {
            release(it->second);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    Decoded& d = cache_[clip.get()];
    if (d.clip.expired()) {
        d.clip = clip;
        d.bytes = clip->data();
    }
    return d;
}

Mix_Chunk* SdlAudio::chunk(const AudioClipPtr& clip)
{
    Decoded& d = decoded(clip);
    if (!d.chunk) {
        Mix_Chunk* converted = Mix_LoadWAV_RW(SDL_RWFromConstMem(d.bytes.constData(), int(d.bytes.size())), 1);
        if (!converted) {
            qCWarning(lcAudio, "cannot decode %s: %s", qPrintable(clip->name()), SDL_GetError());
            return nullptr;
        }
        // The mixer's chunk keeps the conversion's working buffer, several times the sound
        // (2.8 MB resident for the game's seven effects, against 0.9 MB of sound): the
        // samples move to a buffer of their own size, which a chunk of the mixer's plays
        // without owning.
        d.samples = QByteArray(reinterpret_cast<const char*>(converted->abuf), qsizetype(converted->alen));
        Mix_FreeChunk(converted);
        d.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(d.samples.data()), Uint32(d.samples.size()));
    }
    return d.chunk;
}

Mix_Music* SdlAudio::music(const AudioClipPtr& clip)
{
    Decoded& d = decoded(clip);
    if (!d.music && deviceOpen_) {
        d.music = Mix_LoadMUS_RW(SDL_RWFromConstMem(d.bytes.constData(), int(d.bytes.size())), 1);
        if (!d.music) qCWarning(lcAudio, "cannot decode %s: %s", qPrintable(clip->name()), SDL_GetError());
    }
    return d.music;
}

void SdlAudio::audibilityChanged(bool audible)
{
    if (audible && !isPaused()) sound();
    else silence();
}

void SdlAudio::pausedChanged(bool paused)
{
    if (!paused && isAudible()) sound();
    else silence();
}

} // namespace
} // namespace platform

// The module's one entry point (AudioModule.h).
extern "C" Q_DECL_EXPORT platform::Audio* ODDWORD_AUDIO_MODULE_ENTRY(std::function<double()> clock)
{
    return platform::SdlAudio::open(std::move(clock)).release();
}
static_assert(std::is_same_v<decltype(&ODDWORD_AUDIO_MODULE_ENTRY), platform::AudioModuleEntry>);
