/*
 * Decodes an Ogg Vorbis clip held in memory into a short sliding window of 16-bit samples.
 * libvorbisfile reads the bytes through the callbacks below, which share one read position. After
 * open(), the player calls ensure() for a frame before frameAt() reads it; ensure() drops played
 * samples and decodes more, and restart() rewinds for another round.
 */
#include "VorbisStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform::alsa {

namespace {

size_t memRead(void* to, size_t size, size_t count, void* source)
{
    // memSeek keeps `at` within 0 and the size, so this difference can't go negative; at the end
    // it is 0, which reads as end of file.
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

} // namespace

std::unique_ptr<VorbisStream> VorbisStream::open(const QByteArray& bytes, double seconds)
{
    std::unique_ptr<VorbisStream> s(new VorbisStream(bytes));
    const ov_callbacks callbacks{memRead, memSeek, nullptr, memTell};
    if (ov_open_callbacks(&s->file_, &s->vf_, nullptr, 0, callbacks) != 0) return nullptr;
    // Set only once the open succeeds, since the destructor calls ov_clear on the strength of it.
    s->opened_ = true;
    const vorbis_info* info = ov_info(&s->vf_, -1);
    if (!info || (info->channels != 1 && info->channels != 2) || info->rate <= 0) return nullptr;
    s->rate = unsigned(info->rate);
    s->channels = info->channels;
    quint64 frame = quint64(std::max(0.0, seconds) * s->rate);
    // A start that can't be reached, such as one past the end, falls back to the clip's beginning.
    if (frame > 0 && ov_pcm_seek(&s->vf_, ogg_int64_t(frame)) != 0) frame = 0;
    s->base_ = frame;
    return s;
}

VorbisStream::~VorbisStream()
{
    if (opened_) ov_clear(&vf_);
}

bool VorbisStream::ensure(quint64 frame)
{
    while (frame >= end()) {
        // With stereo, base_ 4 and frame 10, drop is (10 - 1 - 4) * 2 = 10 samples, so base_
        // becomes 9 if the block holds that many.
        if (frame > base_ + 1) {
            // What lies before the frame before `frame` is played: make room.
            const size_t drop = std::min<size_t>(size_t(frame - 1 - base_) * size_t(channels), block_.size());
            block_.erase(block_.begin(), block_.begin() + qsizetype(drop));
            base_ += drop / size_t(channels);
        }
        char bytes[4096];
        int section = 0;
        const long got = ov_read(&vf_, bytes, sizeof bytes, Q_BYTE_ORDER == Q_BIG_ENDIAN, 2, 1, &section);
        // A gap in the data is no end: decoding goes on after it.
        if (got == OV_HOLE) continue;
        if (got <= 0) return false;
        const auto* samples = reinterpret_cast<const qint16*>(bytes);
        block_.insert(block_.end(), samples, samples + got / 2);
    }
    return true;
}

void VorbisStream::restart()
{
    ov_raw_seek(&vf_, 0);
    block_.clear();
    base_ = 0;
}

} // namespace platform::alsa
