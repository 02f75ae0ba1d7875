/*
 * Finds the samples in a WAV file's bytes and mixes the playing tracks into 16-bit stereo output.
 * mix() adds clips held whole to the float buffer acc_ itself, leaves streamed ones to
 * mixStream(), then scales the sum by the master gain and clamps it. Both resample by linear
 * interpolation and keep their place in the Track, so the caller must hold the mixer's lock, which
 * mix() does not take.
 */
#include "AlsaMixer.h"

#include <algorithm>
#include <cstring>

namespace platform::alsa {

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
            // bits is still 0 if no "fmt " chunk came before, so a file with its data first is
            // turned down here.
            if (out.channels < 1 || out.channels > 2 || out.rate == 0 || (bits != 8 && bits != 16)) return false;
            const int frameBytes = out.channels * bits / 8;
            // The header's size may exceed the bytes present, so the smaller counts, and a partial
            // last frame is dropped: 10 bytes of 16-bit stereo give 2 frames.
            const size_t frames = size_t(std::min<qsizetype>(size, d.size() - body) / frameBytes);
            if (frames == 0) return false;
            out.bits = bits;
            out.bytes = d;
            out.data = out.bytes.constData() + body;
            out.frames = frames;
            return true;
        }
        pos = body + size + (size & 1); // chunks are padded to an even size
    }
    return false;
}

void Mixer::mix(qint16* out, size_t frames, unsigned rate)
{
    // acc_ holds kPeriodFrames stereo frames, so `frames` must not exceed that.
    std::fill(acc_, acc_ + frames * kChannels, 0.0f);
    for (Track* t : tracks) {
        if (t->playing && t->stream) mixStream(*t, frames, rate);
        if (!t->playing || !t->pcm) continue;
        const Pcm& p = *t->pcm;
        // Clip frames per output frame in 32.32 fixed point: a 22050 Hz clip at 44100 Hz steps by
        // 0.5, so every other output frame falls midway between two samples.
        const quint64 step = (quint64(p.rate) << 32) / rate;
        const quint64 end = quint64(p.frames) << 32;
        for (size_t i = 0; i < frames; ++i) {
            if (t->position >= end) {
                if (!t->loop) {
                    t->playing = false;
                    break;
                }
                // Subtracting the length instead of zeroing keeps the overshoot, so the loop stays
                // in time.
                t->position -= end;
            }
            const size_t at = size_t(t->position >> 32);
            // The last frame blends into the first when looping, otherwise into itself, never
            // reading past the end.
            const size_t next = at + 1 < p.frames ? at + 1 : (t->loop ? 0 : at);
            const float frac = float(t->position & 0xffffffffu) / 4294967296.0f;
            float gain = t->gain;
            // With rampIn at kRampFrames the factor starts at 0 and climbs to full gain as it
            // counts down.
            if (t->rampIn > 0) gain *= 1.0f - float(t->rampIn--) / kRampFrames;
            for (int c = 0; c < kChannels; ++c) {
                const int from = p.channels == 1 ? 0 : c;
                const float a = p.sample(at, from);
                const float b = p.sample(next, from);
                acc_[i * kChannels + c] += (a + (b - a) * frac) * gain;
            }
            t->position += step;
        }
    }
    // The master gain moves by at most this much a frame, so going from 1 to 0 takes about 1102
    // frames.
    const float rampStep = 1.0f / kRampFrames;
    for (size_t i = 0; i < frames; ++i) {
        if (master < masterTarget) master = std::min(masterTarget, master + rampStep);
        else if (master > masterTarget) master = std::max(masterTarget, master - rampStep);
        for (int c = 0; c < kChannels; ++c)
            out[i * kChannels + c] = qint16(std::clamp(acc_[i * kChannels + c] * master, -32768.0f, 32767.0f));
    }
}

void Mixer::mixStream(Track& t, size_t frames, unsigned rate)
{
    VorbisStream& s = *t.stream;
    const quint64 step = (quint64(s.rate) << 32) / rate;
    for (size_t i = 0; i < frames; ++i) {
        quint64 at = t.position >> 32;
        if (!s.ensure(at)) {
            // Failing at frame 0 means there is nothing to play; a restart would not help even a
            // looping track.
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
        const qint16* b = s.ensure(at + 1) ? s.frameAt(at + 1) : s.frameAt(at);
        const qint16* a = s.frameAt(at); // after the ensure: it keeps the frame before the one it reads to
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

} // namespace platform::alsa
