/*
 * Keeps time for clips without sounding them. Voices enter themselves in their output's list and
 * leave it when destroyed, so the output can count, list and end them without owning them. No
 * timer runs: whether a voice still plays is worked out from its start time when asked.
 */
#include "SilentAudio.h"

#include <algorithm>
#include <cmath>

namespace platform {

class SilentAudio::Voice final : public AudioVoice {
public:
    Voice(SilentAudio& owner, AudioStream stream) : owner_(owner), stream_(stream) { owner_.voices_.push_back(this); }
    ~Voice() override
    {
        // Also clears music_ if it points here, so the output keeps no pointer to a destroyed
        // voice.
        stop();
        std::erase(owner_.voices_, this);
    }

    void play(AudioClipPtr clip, bool loop) override
    {
        if (stream_ == AudioStream::Music) {
            if (owner_.music_ && owner_.music_ != this) owner_.music_->playing_ = false;
            owner_.music_ = this;
        }
        clip_ = std::move(clip);
        loop_ = loop;
        start_ = owner_.soundTime();
        // A null clip leaves the voice not playing, so clip_ is read only once playing_ is known
        // to hold.
        playing_ = bool(clip_);
    }

    void stop() override
    {
        playing_ = false;
        if (owner_.music_ == this) owner_.music_ = nullptr;
    }

    bool isPlaying() const override
    {
        if (!playing_) return false;
        if (loop_ || !owner_.hasClock()) return true;
        return owner_.soundTime() < start_ + clip_->length();
    }

    void setLoop(bool loop) override
    {
        if (!isPlaying()) {
            // A clip that ran out still has playing_ set; without this, turning loop on would
            // bring it back to life.
            playing_ = false;
        } else if (loop_ && !loop && owner_.hasClock() && clip_->length() > 0) {
            // The round that plays now is the last: move the start to its beginning.
            const double length = clip_->length();
            // With length 4, start 10 and time 19, two rounds are over: the start moves to 18 and
            // the clip ends at 22.
            const double rounds = std::floor((owner_.soundTime() - start_) / length);
            start_ += rounds * length;
        }
        loop_ = loop;
    }

    SilentAudio& owner_;
    const AudioStream stream_;
    AudioClipPtr clip_;
    bool loop_ = false;
    bool playing_ = false;
    double start_ = 0;
};

SilentAudio::SilentAudio(std::function<double()> clock) : Audio(std::move(clock)) {}

SilentAudio::~SilentAudio()
{
    // Voices normally go first (they belong to components of the engine); any left
    // behind no longer reach this output.
    for (Voice* v : voices_) v->playing_ = false;
}

std::unique_ptr<AudioVoice> SilentAudio::createVoice(AudioStream stream) { return std::make_unique<Voice>(*this, stream); }

void SilentAudio::finish(const QString& clipName)
{
    // stop() leaves voices_ unchanged, so it can be called inside this loop.
    for (Voice* v : voices_)
        if (v->isPlaying() && v->clip_->name() == clipName) v->stop();
}

int SilentAudio::voiceCount(AudioStream stream) const
{
    return int(std::count_if(voices_.begin(), voices_.end(), [stream](const Voice* v) { return v->stream_ == stream; }));
}

QStringList SilentAudio::playing() const
{
    QStringList names;
    for (const Voice* v : voices_)
        if (v->isPlaying()) names.append(startedName(v->stream_, v->clip_->name()));
    return names;
}

} // namespace platform
