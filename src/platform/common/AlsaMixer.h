#pragma once
// The ALSA output's mixer: the samples of the WAV clips, and the tracks that one audio thread
// mixes into the device's periods. Part of the sound module.
#include <QByteArray>
#include <QtEndian>
#include <QtGlobal>
#include <memory>
#include <mutex>
#include <vector>

#include "AlsaDevice.h"
#include "VorbisStream.h"

namespace platform::alsa {

// Muting or pausing fades out what plays before the device stops, and music that carries on
// from the middle fades in: a sound cut off or begun in the middle of a wave clicks.
constexpr int kRampFrames = int(kRate) * 25 / 1000;
constexpr int kFadeOutMs = 50;

// A WAV clip's samples, 8 or 16 bits, one or two channels interleaved, read where they lie in
// the clip's own bytes (shared with the clip, never copied: a built-in clip's bytes are the
// binary's own pages). Their address need not be aligned: a sample is read byte by byte.
struct Pcm {
    unsigned rate = 0;
    int channels = 0;
    int bits = 0;
    const char* data = nullptr;
    size_t frames = 0;
    QByteArray bytes;

    // Channel `c` of frame `at`, as a 16-bit sample.
    float sample(size_t at, int c) const
    {
        const size_t i = at * size_t(channels) + size_t(c);
        if (bits == 8) return float((int(quint8(data[i])) - 128) * 256);
        return qFromLittleEndian<qint16>(data + 2 * i);
    }
};

// The samples of a RIFF PCM file (8 or 16 bits, mono or stereo).
bool wavPcm(const QByteArray& d, Pcm& out);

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
    void mix(qint16* out, size_t frames, unsigned rate);

private:
    void mixStream(Track& t, size_t frames, unsigned rate);

    float acc_[kPeriodFrames * kChannels] = {};
};

} // namespace platform::alsa
