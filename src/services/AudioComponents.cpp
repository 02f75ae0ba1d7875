/*
 * A player gets its voice from the output on the first play and reuses it for later clips until
 * onDestroy drops it. Listeners raise and lower the output's listener count and pass on the app's
 * pause. Both reach the output through output(), which gives null when no engine exists, and then
 * leave it alone.
 */
#include "AudioComponents.h"

#include "Services.h"

namespace platform {
namespace {
Audio* output() { return engine::Engine::exists() ? services().audioOutput() : nullptr; }
} // namespace

AudioPlayer::AudioPlayer(AudioStream stream) : stream_(stream) {}

AudioPlayer::~AudioPlayer() = default;

AudioVoice* AudioPlayer::voice()
{
    if (!voice_)
        if (Audio* out = output()) voice_ = out->createVoice(stream_);
    return voice_.get();
}

void AudioPlayer::setClip(AudioClipPtr clip)
{
    // Giving the same clip again lets it play on without a restart.
    if (clip == clip_) return;
    stop();
    clip_ = std::move(clip);
}

void AudioPlayer::setLoop(bool loop)
{
    loop_ = loop;
    if (voice_) voice_->setLoop(loop);
}

void AudioPlayer::play()
{
    if (!clip_) return;
    if (AudioVoice* v = voice()) {
        v->play(clip_, loop_);
        output()->noteStarted(stream_, clip_->name());
    }
}

void AudioPlayer::stop()
{
    if (voice_) voice_->stop();
}

bool AudioPlayer::isPlaying() const { return voice_ && voice_->isPlaying(); }

void AudioPlayer::onDestroy() { voice_.reset(); }

void AudioListener::onEnable()
{
    // counted_ pairs each add with one remove, so a repeated enable does not count twice.
    if (Audio* out = output(); out && !counted_) {
        out->addListener();
        counted_ = true;
    }
}

void AudioListener::onDisable()
{
    if (Audio* out = output(); out && counted_) {
        out->removeListener();
        counted_ = false;
    }
}

void AudioListener::onApplicationPause(bool paused)
{
    if (Audio* out = output()) out->setPaused(paused);
}

} // namespace platform
