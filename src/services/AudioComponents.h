#pragma once
// The scene's side of sound: players that sit on objects and play clips, and the
// listener through which they are heard.
#include <memory>

#include "Audio.h"
#include "engine/Component.h"

namespace platform {

// Plays one clip at a time on the music stream or on an effect channel of the running
// engine's audio output. Destroying the player stops what it plays.
class AudioPlayer : public engine::Component {
    Q_OBJECT
public:
    explicit AudioPlayer(AudioStream stream = AudioStream::Effect);
    ~AudioPlayer() override;

    AudioStream stream() const { return stream_; }

    // Giving the player another clip stops what it plays.
    AudioClipPtr clip() const { return clip_; }
    void setClip(AudioClipPtr clip);
    // Takes effect at once, also on a clip that plays.
    bool loop() const { return loop_; }
    void setLoop(bool loop);

    // Starts the clip from its beginning (nothing without a clip).
    void play();
    void stop();
    // Until the clip ends by itself (never, when looping) or is stopped.
    bool isPlaying() const;

protected:
    void onDestroy() override;

private:
    AudioVoice* voice();

    const AudioStream stream_;
    AudioClipPtr clip_;
    bool loop_ = false;
    std::unique_ptr<AudioVoice> voice_;
};

// Where sound is heard: while no enabled listener is active, nothing is. It also holds
// the sound while the app is paused.
class AudioListener : public engine::Component {
    Q_OBJECT
protected:
    void onEnable() override;
    void onDisable() override;
    void onApplicationPause(bool paused) override;

private:
    bool counted_ = false;
};

} // namespace platform
