// The SDL_mixer output: music on SDL_mixer's one music stream, effects on its channels.
// Nothing here runs on SDL's audio thread: whether a voice still plays is asked of the
// mixer when the game asks, so no callbacks are needed.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <QLoggingCategory>
#include <algorithm>
#include <unordered_map>

#include "Audio.h"

Q_LOGGING_CATEGORY(lcAudio, "oddword.audio", QtInfoMsg)

namespace platform {
namespace {

// SDL and SDL_mixer are loaded at run time rather than linked: with their codec and
// sound-server libraries they would otherwise cost the program some ten milliseconds
// before main. They load when the output first opens, which the game leaves until after
// its first picture. (Loading them on a thread while Qt starts does not help: the dynamic
// loader takes one lock, and Qt loads its platform plugin at the same time.)
#define ODDWORD_SDL_API(X)                                                                                                    \
    X(libSDL, SDL_GetCurrentAudioDriver) X(libSDL, SDL_GetTicks64) X(libSDL, SDL_SetHint) X(libSDL, SDL_InitSubSystem)          \
    X(libSDL, SDL_QuitSubSystem) X(libSDL, SDL_GetError) X(libSDL, SDL_SetHintWithPriority) X(libSDL, SDL_ResetHint)            \
    X(libSDL, SDL_RWFromConstMem) X(libMixer, Mix_PlayChannel) X(libMixer, Mix_HaltChannel) X(libMixer, Mix_Playing)            \
    X(libMixer, Mix_ExpireChannel) X(libMixer, Mix_PlayMusic) X(libMixer, Mix_HaltMusic) X(libMixer, Mix_PlayingMusic)          \
    X(libMixer, Mix_GetMusicPosition) X(libMixer, Mix_SetMusicPosition) X(libMixer, Mix_OpenAudioDevice) X(libMixer, Mix_Init)  \
    X(libMixer, Mix_AllocateChannels) X(libMixer, Mix_CloseAudio) X(libMixer, Mix_Quit) X(libMixer, Mix_FreeChunk)              \
    X(libMixer, Mix_FreeMusic) X(libMixer, Mix_LoadWAV_RW) X(libMixer, Mix_LoadMUS_RW) X(libMixer, Mix_MasterVolume)            \
    X(libMixer, Mix_VolumeMusic) X(libMixer, Mix_Pause) X(libMixer, Mix_PauseMusic) X(libMixer, Mix_Resume)                     \
    X(libMixer, Mix_ResumeMusic)

struct SdlApi {
#define ODDWORD_SDL_MEMBER(lib, name) decltype(&::name) name = nullptr;
    ODDWORD_SDL_API(ODDWORD_SDL_MEMBER)
#undef ODDWORD_SDL_MEMBER
    bool loaded = false;
};

SdlApi loadSdlApi()
{
    SdlApi api;
    void* libSDL = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    void* libMixer = libSDL ? dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_GLOBAL) : nullptr;
    if (!libSDL || !libMixer) {
        qCInfo(lcAudio, "SDL_mixer not found (%s)", dlerror());
        return api;
    }
    bool all = true;
#define ODDWORD_SDL_LOAD(lib, name)                                                 \
    api.name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name));          \
    all = all && api.name;
    ODDWORD_SDL_API(ODDWORD_SDL_LOAD)
#undef ODDWORD_SDL_LOAD
    api.loaded = all;
    if (!all) qCInfo(lcAudio, "SDL_mixer lacks a function this program needs");
    return api;
}

// Loaded once per process, by whichever thread asks first; the others wait for it.
const SdlApi& sdl()
{
    static const SdlApi api = loadSdlApi();
    return api;
}

} // namespace

namespace {

// The calls below go through the loaded functions.

constexpr int kChannels = 32;
// The music sits under the effects: the clips are made equally loud, and a tap must stay
// clear above the background.
constexpr int kMusicVolume = MIX_MAX_VOLUME * 55 / 100;

// SDL's audio can be opened once per process.
bool sdlAudioOpen = false;

class SdlAudio final : public Audio {
public:
    static std::unique_ptr<SdlAudio> open();
    ~SdlAudio() override;

    std::unique_ptr<AudioVoice> createVoice(AudioStream stream) override;
    QString outputName() const override { return QStringLiteral("sdl:") + QString::fromUtf8(sdl().SDL_GetCurrentAudioDriver()); }

    Mix_Chunk* chunk(const AudioClipPtr& clip);
    Mix_Music* music(const AudioClipPtr& clip);

    // Which voice started what plays on each channel and on the music stream, so that a
    // voice whose channel has been taken over does not count as playing.
    const void* channelOwner[kChannels] = {};
    const void* musicOwner = nullptr;

protected:
    void audibilityChanged(bool audible) override;
    void pausedChanged(bool paused) override;

private:
    SdlAudio() = default;
    struct Decoded {
        std::weak_ptr<const AudioClip> clip;
        QByteArray bytes; // the music decoder streams from these
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
    };
    Decoded& decoded(const AudioClipPtr& clip);
    static void release(Decoded& d);

    std::unordered_map<const AudioClip*, Decoded> cache_;
};

class EffectVoice final : public AudioVoice {
public:
    explicit EffectVoice(SdlAudio& out) : out_(out) {}
    ~EffectVoice() override { stop(); }

    void play(AudioClipPtr clip, bool loop) override
    {
        stop();
        clip_ = std::move(clip);
        loop_ = loop;
        Mix_Chunk* c = clip_ ? out_.chunk(clip_) : nullptr;
        if (!c) return;
        channel_ = sdl().Mix_PlayChannel(-1, c, loop ? -1 : 0);
        startedAt_ = sdl().SDL_GetTicks64();
        if (channel_ >= 0 && channel_ < kChannels) out_.channelOwner[channel_] = this;
        else channel_ = -1; // every channel busy: this effect is not heard
    }

    void stop() override
    {
        if (owns()) {
            sdl().Mix_HaltChannel(channel_);
            out_.channelOwner[channel_] = nullptr;
        }
        channel_ = -1;
    }

    bool isPlaying() const override { return owns() && sdl().Mix_Playing(channel_); }

    void setLoop(bool loop) override
    {
        // A channel's loop count is fixed when it starts: a looping effect that should
        // stop looping is cut at the end of the round it plays.
        if (loop_ && !loop && isPlaying() && clip_->length() > 0) {
            const Uint64 round = Uint64(clip_->length() * 1000);
            const Uint64 into = (sdl().SDL_GetTicks64() - startedAt_) % std::max<Uint64>(round, 1);
            sdl().Mix_ExpireChannel(channel_, int(round - into));
        }
        loop_ = loop;
    }

private:
    bool owns() const { return channel_ >= 0 && out_.channelOwner[channel_] == this; }

    SdlAudio& out_;
    AudioClipPtr clip_;
    bool loop_ = false;
    int channel_ = -1;
    Uint64 startedAt_ = 0;
};

class MusicVoice final : public AudioVoice {
public:
    explicit MusicVoice(SdlAudio& out) : out_(out) {}
    ~MusicVoice() override { stop(); }

    void play(AudioClipPtr clip, bool loop) override
    {
        stop();
        clip_ = std::move(clip);
        loop_ = loop;
        Mix_Music* m = clip_ ? out_.music(clip_) : nullptr;
        if (m && sdl().Mix_PlayMusic(m, loop ? -1 : 1) == 0) out_.musicOwner = this;
    }

    void stop() override
    {
        if (out_.musicOwner != this) return;
        sdl().Mix_HaltMusic();
        out_.musicOwner = nullptr;
    }

    bool isPlaying() const override { return out_.musicOwner == this && sdl().Mix_PlayingMusic(); }

    void setLoop(bool loop) override
    {
        if (loop != loop_ && isPlaying()) {
            // The stream's loop count is fixed when it starts: start again with the new
            // one at the same place.
            Mix_Music* m = out_.music(clip_);
            const double at = sdl().Mix_GetMusicPosition(m);
            if (sdl().Mix_PlayMusic(m, loop ? -1 : 1) == 0 && at > 0) sdl().Mix_SetMusicPosition(at);
        }
        loop_ = loop;
    }

private:
    SdlAudio& out_;
    AudioClipPtr clip_;
    bool loop_ = false;
};

std::unique_ptr<SdlAudio> SdlAudio::open()
{
    if (sdlAudioOpen || !sdl().loaded) return nullptr;
    // SDL must not take over SIGINT/SIGTERM: the Qt program handles its own ending.
    sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl().SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Oddword");

    auto tryOpen = []() {
        if (sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (sdl().Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) == 0)
            return true;
        sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    if (!tryOpen()) {
        qCInfo(lcAudio, "no audio device (%s); playing silently on SDL's dummy driver", sdl().SDL_GetError());
        sdl().SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const bool opened = tryOpen();
        sdl().SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened) {
            qCInfo(lcAudio, "SDL audio unavailable (%s)", sdl().SDL_GetError());
            return nullptr;
        }
    }
    sdl().Mix_Init(MIX_INIT_OGG);
    sdl().Mix_AllocateChannels(kChannels);
    sdlAudioOpen = true;
    std::unique_ptr<SdlAudio> out(new SdlAudio);
    out->audibilityChanged(out->isAudible());
    return out;
}

SdlAudio::~SdlAudio()
{
    sdl().Mix_HaltChannel(-1);
    sdl().Mix_HaltMusic();
    for (auto& [key, d] : cache_) release(d);
    cache_.clear();
    sdl().Mix_CloseAudio();
    sdl().Mix_Quit();
    sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioOpen = false;
}

std::unique_ptr<AudioVoice> SdlAudio::createVoice(AudioStream stream)
{
    if (stream == AudioStream::Music) return std::make_unique<MusicVoice>(*this);
    return std::make_unique<EffectVoice>(*this);
}

void SdlAudio::release(Decoded& d)
{
    if (d.chunk) sdl().Mix_FreeChunk(d.chunk);
    if (d.music) sdl().Mix_FreeMusic(d.music);
    d.chunk = nullptr;
    d.music = nullptr;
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
        d.chunk = sdl().Mix_LoadWAV_RW(sdl().SDL_RWFromConstMem(d.bytes.constData(), int(d.bytes.size())), 1);
        if (!d.chunk) qCWarning(lcAudio, "cannot decode %s: %s", qPrintable(clip->name()), sdl().SDL_GetError());
    }
    return d.chunk;
}

Mix_Music* SdlAudio::music(const AudioClipPtr& clip)
{
    Decoded& d = decoded(clip);
    if (!d.music) {
        d.music = sdl().Mix_LoadMUS_RW(sdl().SDL_RWFromConstMem(d.bytes.constData(), int(d.bytes.size())), 1);
        if (!d.music) qCWarning(lcAudio, "cannot decode %s: %s", qPrintable(clip->name()), sdl().SDL_GetError());
    }
    return d.music;
}

void SdlAudio::audibilityChanged(bool audible)
{
    sdl().Mix_MasterVolume(audible ? MIX_MAX_VOLUME : 0);
    sdl().Mix_VolumeMusic(audible ? kMusicVolume : 0);
}

void SdlAudio::pausedChanged(bool paused)
{
    if (paused) {
        sdl().Mix_Pause(-1);
        sdl().Mix_PauseMusic();
    } else {
        sdl().Mix_Resume(-1);
        sdl().Mix_ResumeMusic();
    }
}

} // namespace

std::unique_ptr<Audio> openAudio(std::function<double()> clock)
{
    if (auto sdl = SdlAudio::open()) return sdl;
    return std::make_unique<SilentAudio>(std::move(clock));
}

} // namespace platform
