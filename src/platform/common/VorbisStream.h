#pragma once
// The music stream of the ALSA output: an Ogg Vorbis clip decoded with libvorbisfile as it
// plays. Part of the sound module.
#include <vorbis/vorbisfile.h>

#include <QByteArray>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace platform::alsa {

struct MemoryFile {
    const QByteArray* bytes;
    qsizetype at = 0;
};

// An Ogg Vorbis clip decoded as it plays, a block at a time, on the audio thread: the
// music is never held whole (half a megabyte or more a piece), and starting it costs the
// main thread only the reading of its headers.
class VorbisStream {
public:
    // The clip's stream from `seconds` in; null when the bytes are not one.
    static std::unique_ptr<VorbisStream> open(const QByteArray& bytes, double seconds);
    ~VorbisStream();

    // Decodes up to clip frame `frame` (keeping the one before it); false past the end.
    bool ensure(quint64 frame);
    const qint16* frameAt(quint64 frame) const { return block_.data() + size_t(frame - base_) * size_t(channels); }
    // Back to the clip's start, for its next round.
    void restart();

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

} // namespace platform::alsa
