// The SDL_mixer output: music on SDL_mixer's one music stream, effects on its channels.
// Nothing here runs on SDL's audio thread: whether a voice still plays is asked of the
// mixer when the game asks, so no callbacks are needed.
#include <SDL.h>
#include <SDL_mixer.h>

#include <QLoggingCategory>
#include <algorithm>
#include <unordered_map>

#include "Audio.h"

Q_LOGGING_CATEGORY(lcAudio, "oddword.audio", QtInfoMsg)

namespace platform {
namespace {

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
    QString outputName() const override { return QStringLiteral("sdl:") + QString::fromUtf8(SDL_GetCurrentAudioDriver()); }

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
        channel_ = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        startedAt_ = SDL_GetTicks64();
        if (channel_ >= 0 && channel_ < kChannels) out_.channelOwner[channel_] = this;
        else channel_ = -1; // every channel busy: this effect is not heard
    }

    void stop() override
    {
        if (owns()) {
            Mix_HaltChannel(channel_);
            out_.channelOwner[channel_] = nullptr;
        }
        channel_ = -1;
    }

    bool isPlaying() const override { return owns() && Mix_Playing(channel_); }

    void setLoop(bool loop) override
    {
        // A channel's loop count is fixed when it starts: a looping effect that should
        // stop looping is cut at the end of the round it plays.
        if (loop_ && !loop && isPlaying() && clip_->length() > 0) {
            const Uint64 round = Uint64(clip_->length() * 1000);
            const Uint64 into = (SDL_GetTicks64() - startedAt_) % std::max<Uint64>(round, 1);
            Mix_ExpireChannel(channel_, int(round - into));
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
        if (m && Mix_PlayMusic(m, loop ? -1 : 1) == 0) out_.musicOwner = this;
    }

    void stop() override
    {
        if (out_.musicOwner != this) return;
        Mix_HaltMusic();
        out_.musicOwner = nullptr;
    }

    bool isPlaying() const override { return out_.musicOwner == this && Mix_PlayingMusic(); }

    void setLoop(bool loop) override
    {
        if (loop != loop_ && isPlaying()) {
            // The stream's loop count is fixed when it starts: start again with the new
            // one at the same place.
            Mix_Music* m = out_.music(clip_);
            const double at = Mix_GetMusicPosition(m);
            if (Mix_PlayMusic(m, loop ? -1 : 1) == 0 && at > 0) Mix_SetMusicPosition(at);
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
    if (sdlAudioOpen) return nullptr;
    // SDL must not take over SIGINT/SIGTERM: the Qt program handles its own ending.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Oddword");

    auto tryOpen = []() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) == 0)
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
    Mix_AllocateChannels(kChannels);
    sdlAudioOpen = true;
    std::unique_ptr<SdlAudio> out(new SdlAudio);
    out->audibilityChanged(out->isAudible());
    return out;
}

SdlAudio::~SdlAudio()
{
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [key, d] : cache_) release(d);
    cache_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioOpen = false;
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
        d.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(d.bytes.constData(), int(d.bytes.size())), 1);
        if (!d.chunk) qCWarning(lcAudio, "cannot decode %s: %s", qPrintable(clip->name()), SDL_GetError());
    }
    return d.chunk;
}

Mix_Music* SdlAudio::music(const AudioClipPtr& clip)
{
    Decoded& d = decoded(clip);
    if (!d.music) {
        d.music = Mix_LoadMUS_RW(SDL_RWFromConstMem(d.bytes.constData(), int(d.bytes.size())), 1);
        if (!d.music) qCWarning(lcAudio, "cannot decode %s: %s", qPrintable(clip->name()), SDL_GetError());
    }
    return d.music;
}

void SdlAudio::audibilityChanged(bool audible)
{
    Mix_MasterVolume(audible ? MIX_MAX_VOLUME : 0);
    Mix_VolumeMusic(audible ? kMusicVolume : 0);
}

void SdlAudio::pausedChanged(bool paused)
{
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

} // namespace

std::unique_ptr<Audio> openAudio(std::function<double()> clock)
{
    if (auto sdl = SdlAudio::open()) return sdl;
    return std::make_unique<SilentAudio>(std::move(clock));
}

} // namespace platform
