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
// program opens when it first wants a sound (AudioModule.h).
#include <alsa/asoundlib.h>
#include <vorbis/vorbisfile.h>

#include <QLoggingCategory>
#include <QObject>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/common/AudioModule.h"

Q_LOGGING_CATEGORY(lcAudio, "oddword.audio", QtInfoMsg)

namespace platform {
namespace {

// The device's format: 16-bit stereo at 44.1 kHz, which every ALSA device (through its plug
// layer) and every sound server takes.
constexpr unsigned kRate = 44100;
constexpr int kChannels = 2;
// Frames per audio period, and periods in the device's buffer. The longest period that
// keeps a tap's sound within 50 ms of the tap: at 44.1 kHz 1024 frames are 23 ms, and a new
// sound waits at most for the period being mixed plus the one being played. Shorter would
// only wake the audio thread more often while music plays.
constexpr snd_pcm_uframes_t kPeriodFrames = 1024;
constexpr unsigned kPeriods = 2;
// The music sits under the effects: the clips are made equally loud, and a tap must stay
// clear above the background.
constexpr float kMusicGain = 0.55f;
// How long the device runs on after the last sound has ended: taps in a row must not
// start and stop it for each one.
constexpr int kIdleCloseMs = 1000;
// Muting or pausing fades out what plays before the device stops, and music that carries on
// from the middle fades in: a sound cut off or begun in the middle of a wave clicks.
constexpr int kRampFrames = int(kRate) * 25 / 1000;
constexpr int kFadeOutMs = 50;

// One output per process: the game has one set of voices.
bool outputOpen = false;

// ---------------------------------------------------------------- ALSA's messages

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

// ---------------------------------------------------------------- decoding

// A WAV clip's samples, 16-bit, one or two channels interleaved: they point into the clip's
// own bytes (shared with the clip, not copied), or, converted from 8 bits, are owned.
struct Pcm {
    unsigned rate = 0;
    int channels = 0;
    const qint16* data = nullptr;
    size_t frames = 0;
    QByteArray bytes;
    std::vector<qint16> owned;

    void own()
    {
        data = owned.data();
        frames = owned.size() / size_t(channels);
    }
};

// The samples of a RIFF PCM file (8 or 16 bits, mono or stereo).
bool wavPcm(const QByteArray& d, Pcm& out)
{
    if (d.size() < 12 || !d.startsWith("RIFF") || d.mid(8, 4) != "WAVE") return false;
    int bits = 0;
    qsizetype pos = 12;
    while (pos + 8 <= d.size()) {
        const char* id = d.constData() + pos;
        const quint32 size = qFromLittleEndian<quint32>(d.constData() + pos + 4);
        const qsizetype body = pos + 8;
        if (!std::memcmp(id, "fmt ", 4) && size >= 16 && body + 16 <= d.size()) {
            if (qFromLittleEndian<quint16>(d.constData() + body) != 1) return false; // not plain PCM
            out.channels = qFromLittleEndian<quint16>(d.constData() + body + 2);
            out.rate = qFromLittleEndian<quint32>(d.constData() + body + 4);
            bits = qFromLittleEndian<quint16>(d.constData() + body + 14);
        } else if (!std::memcmp(id, "data", 4)) {
            if (out.channels < 1 || out.channels > 2 || out.rate == 0 || (bits != 8 && bits != 16)) return false;
            const int frameBytes = out.channels * bits / 8;
            const size_t frames = size_t(std::min<qsizetype>(size, d.size() - body) / frameBytes);
            if (frames == 0) return false;
            const char* samples = d.constData() + body;
            if (bits == 16 && Q_BYTE_ORDER == Q_LITTLE_ENDIAN && quintptr(samples) % alignof(qint16) == 0) {
                out.bytes = d;
                out.data = reinterpret_cast<const qint16*>(samples);
                out.frames = frames;
                return true;
            }
            out.owned.resize(frames * size_t(out.channels));
            for (size_t i = 0; i < out.owned.size(); ++i)
                out.owned[i] = bits == 8 ? qint16((quint8(samples[i]) - 128) << 8) : qFromLittleEndian<qint16>(samples + 2 * i);
            out.own();
            return true;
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

// An Ogg Vorbis clip decoded as it plays, a block at a time, on the audio thread: the
// music is never held whole (half a megabyte or more a piece), and starting it costs the
// main thread only the reading of its headers.
class VorbisStream {
public:
    // The clip's stream from `seconds` in; null when the bytes are not one.
    static std::unique_ptr<VorbisStream> open(const QByteArray& bytes, double seconds)
    {
        std::unique_ptr<VorbisStream> s(new VorbisStream(bytes));
        const ov_callbacks callbacks{memRead, memSeek, nullptr, memTell};
        if (ov_open_callbacks(&s->file_, &s->vf_, nullptr, 0, callbacks) != 0) return nullptr;
        s->opened_ = true;
        const vorbis_info* info = ov_info(&s->vf_, -1);
        if (!info || (info->channels != 1 && info->channels != 2) || info->rate <= 0) return nullptr;
        s->rate = unsigned(info->rate);
        s->channels = info->channels;
        quint64 frame = quint64(std::max(0.0, seconds) * s->rate);
        if (frame > 0 && ov_pcm_seek(&s->vf_, ogg_int64_t(frame)) != 0) frame = 0;
        s->base_ = frame;
        return s;
    }
    ~VorbisStream()
    {
        if (opened_) ov_clear(&vf_);
    }

    // Decodes up to clip frame `frame` (keeping the one before it); false past the end.
    bool ensure(quint64 frame)
    {
        while (frame >= end()) {
            if (frame > base_ + 1) {
                // What lies before the frame before `frame` is played: make room.
                const size_t drop = std::min<size_t>(size_t(frame - 1 - base_) * size_t(channels), block_.size());
                block_.erase(block_.begin(), block_.begin() + qsizetype(drop));
                base_ += drop / size_t(channels);
            }
            char bytes[4096];
            int section = 0;
            const long got = ov_read(&vf_, bytes, sizeof bytes, Q_BYTE_ORDER == Q_BIG_ENDIAN, 2, 1, &section);
            if (got == OV_HOLE) continue;
            if (got <= 0) return false;
            const auto* samples = reinterpret_cast<const qint16*>(bytes);
            block_.insert(block_.end(), samples, samples + got / 2);
        }
        return true;
    }
    const qint16* frameAt(quint64 frame) const { return block_.data() + size_t(frame - base_) * size_t(channels); }
    // Back to the clip's start, for its next round.
    void restart()
    {
        ov_raw_seek(&vf_, 0);
        block_.clear();
        base_ = 0;
    }

    unsigned rate = 0;
    int channels = 1;

private:
    explicit VorbisStream(const QByteArray& bytes) : bytes_(bytes), file_{&bytes_}
    {
        block_.reserve(8192); // decoding never allocates on the audio thread
    }
    quint64 end() const { return base_ + block_.size() / size_t(channels); }

    QByteArray bytes_; // shared with the clip, which may go first
    MemoryFile file_;
    OggVorbis_File vf_{};
    bool opened_ = false;
    std::vector<qint16> block_;
    quint64 base_ = 0; // the clip frame of block_'s first
};

// ---------------------------------------------------------------- the mixer

// What the audio thread plays for one voice. Read and written only under the mixer's lock.
struct Track {
    std::shared_ptr<const Pcm> pcm; // the samples of a clip held whole, or
    std::unique_ptr<VorbisStream> stream; // those of one decoded as it plays
    unsigned rate = 0;
    quint64 position = 0; // in the clip's frames, 32.32 fixed point
    bool loop = false;
    bool playing = false;
    float gain = 1.0f;
    int rampIn = 0; // frames of fade-in left
};

class Mixer {
public:
    std::mutex lock;
    std::vector<Track*> tracks;
    float master = 1.0f;
    float masterTarget = 1.0f;

    // Mixes `frames` stereo frames at `rate` into `out`; tracks that reach their end stop.
    void mix(qint16* out, size_t frames, unsigned rate)
    {
        std::fill(acc_, acc_ + frames * kChannels, 0.0f);
        for (Track* t : tracks) {
            if (t->playing && t->stream) mixStream(*t, frames, rate);
            if (!t->playing || !t->pcm) continue;
            const Pcm& p = *t->pcm;
            const quint64 step = (quint64(p.rate) << 32) / rate;
            const quint64 end = quint64(p.frames) << 32;
            for (size_t i = 0; i < frames; ++i) {
                if (t->position >= end) {
                    if (!t->loop) {
                        t->playing = false;
                        break;
                    }
                    t->position -= end;
                }
                const size_t at = size_t(t->position >> 32);
                const size_t next = at + 1 < p.frames ? at + 1 : (t->loop ? 0 : at);
                const float frac = float(t->position & 0xffffffffu) / 4294967296.0f;
                float gain = t->gain;
                if (t->rampIn > 0) gain *= 1.0f - float(t->rampIn--) / kRampFrames;
                for (int c = 0; c < kChannels; ++c) {
                    const int from = p.channels == 1 ? 0 : c;
                    const float a = p.data[at * p.channels + from];
                    const float b = p.data[next * p.channels + from];
                    acc_[i * kChannels + c] += (a + (b - a) * frac) * gain;
                }
                t->position += step;
            }
        }
        const float rampStep = 1.0f / kRampFrames;
        for (size_t i = 0; i < frames; ++i) {
            if (master < masterTarget) master = std::min(masterTarget, master + rampStep);
            else if (master > masterTarget) master = std::max(masterTarget, master - rampStep);
            for (int c = 0; c < kChannels; ++c)
                out[i * kChannels + c] = qint16(std::clamp(acc_[i * kChannels + c] * master, -32768.0f, 32767.0f));
        }
    }

private:
    void mixStream(Track& t, size_t frames, unsigned rate)
    {
        VorbisStream& s = *t.stream;
        const quint64 step = (quint64(s.rate) << 32) / rate;
        for (size_t i = 0; i < frames; ++i) {
            quint64 at = t.position >> 32;
            if (!s.ensure(at)) {
                if (!t.loop || at == 0) {
                    t.playing = false;
                    return;
                }
                s.restart();
                t.position &= 0xffffffffu;
                at = 0;
                if (!s.ensure(0)) {
                    t.playing = false;
                    return;
                }
            }
            const qint16* a = s.frameAt(at);
            const qint16* b = s.ensure(at + 1) ? s.frameAt(at + 1) : s.frameAt(at);
            a = s.frameAt(at); // still there: ensure keeps the frame before the one it reads to
            const float frac = float(t.position & 0xffffffffu) / 4294967296.0f;
            float gain = t.gain;
            if (t.rampIn > 0) gain *= 1.0f - float(t.rampIn--) / kRampFrames;
            for (int c = 0; c < kChannels; ++c) {
                const int from = s.channels == 1 ? 0 : c;
                acc_[i * kChannels + c] += (a[from] + (b[from] - a[from]) * frac) * gain;
            }
            t.position += step;
        }
    }

    float acc_[kPeriodFrames * kChannels] = {};
};

// Where the mixed periods go: an ALSA device, or the null device that only keeps time.
class Sink {
public:
    // Opens `name`; the reason in `why` when it does not open.
    static std::unique_ptr<Sink> open(const QString& name, QByteArray& why);
    ~Sink()
    {
        if (pcm_) snd_pcm_close(pcm_);
    }
    unsigned rate() const { return rate_; }
    size_t periodFrames() const { return period_; }
    // Plays one period, blocking until the device has room (the null device: until its
    // time has come).
    void write(const qint16* frames);
    // Playing stops; what is queued is dropped.
    void stop();
    // Playing starts again after stop().
    void start();

private:
    snd_pcm_t* pcm_ = nullptr; // none: the null device
    unsigned rate_ = kRate;
    size_t period_ = kPeriodFrames;
    std::chrono::steady_clock::time_point due_;
};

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

// ---------------------------------------------------------------- the output

class AlsaVoice;

class AlsaAudio final : public Audio {
public:
    static std::unique_ptr<AlsaAudio> open(std::function<double()> clock);
    ~AlsaAudio() override;

    std::unique_ptr<AudioVoice> createVoice(AudioStream stream) override;
    QString outputName() const override { return QStringLiteral("alsa:") + deviceName_; }
    bool isDeviceOpen() const override { return running_; }

    // The samples of a WAV clip, read the first time; null when it does not read.
    std::shared_ptr<const Pcm> pcm(const AudioClipPtr& clip);
    double now() const { return soundTime(); }
    unsigned rate() const { return sink_->rate(); }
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

    struct Decoded {
        std::weak_ptr<const AudioClip> clip;
        std::shared_ptr<const Pcm> pcm;
    };

    std::unique_ptr<Sink> sink_;
    QString deviceName_;
    bool running_ = false; // the main thread's view
    // The audio thread's orders, under mixer.lock.
    bool runOrder_ = false;
    bool quit_ = false;
    std::condition_variable wake_;
    std::thread thread_;
    std::unordered_map<const AudioClip*, Decoded> cache_;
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
    // Samples live as long as their clip (and, on the audio thread, as long as a track plays
    // them); entries of clips that are gone (their address may come back for a new clip)
    // are dropped here.
    std::erase_if(cache_, [](const auto& entry) { return entry.second.clip.expired(); });
    Decoded& d = cache_[clip.get()];
    if (d.clip.expired() || !d.pcm) {
        auto decoded = std::make_shared<Pcm>();
        if (!wavPcm(clip->data(), *decoded)) {
            qCWarning(lcAudio, "cannot decode %s", qPrintable(clip->name()));
            cache_.erase(clip.get());
            return nullptr;
        }
        d.clip = clip;
        d.pcm = std::move(decoded);
    }
    return d.pcm;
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
