#pragma once
// Sound output: clips by name, voices that play them on the one music stream or on an
// effect channel, and the app-wide switches (listeners present, muted, paused).
//
// The game does not use voices directly: it puts AudioPlayer components on its objects
// (AudioComponents.h), which take their voices from the running engine's Audio.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// A sound asset: its name (the asset's file name without extension), its encoded bytes
// (WAV or Ogg Vorbis) and its length in seconds (0 when the header does not tell).
class AudioClip {
public:
    AudioClip(QString name, QByteArray data, double length) : name_(std::move(name)), data_(std::move(data)), length_(length) {}

    // The length is read from the WAV or Ogg header.
    static std::shared_ptr<const AudioClip> fromData(QString name, QByteArray data);
    // The built-in clip ":/assets/sounds/<name>.ogg" (or .wav); none when there is no such asset.
    static std::shared_ptr<const AudioClip> load(const QString& name);

    const QString& name() const { return name_; }
    const QByteArray& data() const { return data_; }
    double length() const { return length_; }

private:
    QString name_;
    QByteArray data_;
    double length_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Seconds of audio in WAV (RIFF PCM) or Ogg Vorbis bytes; 0 when neither can be read.
double encodedLength(const QByteArray& data);

enum class AudioStream {
    Music,  // the one music stream: a voice that starts on it takes it from any other
    Effect, // one of the effect channels
};

// One voice: plays one clip at a time.
class AudioVoice {
public:
    virtual ~AudioVoice() = default;
    virtual void play(AudioClipPtr clip, bool loop) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    // Changing the looping of a voice that plays takes effect on what is playing.
    virtual void setLoop(bool loop) = 0;
};

class Audio {
public:
    virtual ~Audio() = default;

    virtual std::unique_ptr<AudioVoice> createVoice(AudioStream stream) = 0;
    // Which output this is, e.g. "alsa:default", "alsa:null" (a device that only keeps time), "silent".
    virtual QString outputName() const = 0;

    // Sound is heard only while at least one listener is present and nothing mutes it.
    void addListener();
    void removeListener();
    int listenerCount() const { return listeners_; }
    void setMuted(bool muted);
    bool isMuted() const { return muted_; }
    bool isAudible() const { return listeners_ > 0 && !muted_; }

    // While the app is paused every voice holds where it is; voices stay "playing".
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }

    // Whether the output holds a sound device open now (and with it a thread that wakes
    // every audio period). It does only while something is heard.
    virtual bool isDeviceOpen() const { return false; }

    // The clips started lately, as "bgm:<name>" or "se:<name>" in order (the last
    // kStartedKept of them: a long evening of play must not grow it); takeStarted() also
    // forgets them.
    static constexpr int kStartedKept = 256;
    void noteStarted(AudioStream stream, const QString& clipName);
    const QStringList& started() const { return started_; }
    QStringList takeStarted();
    // A clip as started() names it.
    static QString startedName(AudioStream stream, const QString& clipName);

protected:
    // `clock`: seconds of a real-time clock, for voices that keep time without a device.
    explicit Audio(std::function<double()> clock = {}) : clock_(std::move(clock)) {}
    virtual void audibilityChanged(bool /*audible*/) {}
    virtual void pausedChanged(bool /*paused*/) {}
    // The clock's time without the spans the output was paused: where a voice that keeps
    // time stands. 0 without a clock. Defined here: outputs built as modules of their own
    // use it without linking the program.
    double soundTime() const
    {
        if (!clock_) return 0;
        const double t = clock_();
        return t - pausedTotal_ - (paused_ ? t - pausedAt_ : 0);
    }
    bool hasClock() const { return bool(clock_); }

private:
    std::function<double()> clock_;
    double pausedAt_ = 0;
    double pausedTotal_ = 0;
    int listeners_ = 0;
    bool muted_ = false;
    bool paused_ = false;
    QStringList started_;
};

} // namespace platform
