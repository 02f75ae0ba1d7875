/*
 * Measures how long an encoded sound plays from its headers alone, without decoding it, and keeps
 * the listening, mute and pause state of audio output. A clip's bytes are found by load and handed
 * to fromData, which stores them with the length that encodedLength reads. The switches change
 * shared state first and then call a hook, and only when something really changed. Started clips
 * are noted in a bounded list until takeStarted collects them.
 */
#include "Audio.h"

#include <QFile>
#include <QResource>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace platform {

// ---------------------------------------------------------------- clips

namespace {

double wavLength(const QByteArray& d)
{
    if (d.size() < 12 || !d.startsWith("RIFF") || d.mid(8, 4) != "WAVE") return 0;
    quint32 byteRate = 0;
    qsizetype pos = 12;
    while (pos + 8 <= d.size()) {
        const QByteArray id = d.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(d.constData() + pos + 4);
        const qsizetype body = pos + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= d.size()) byteRate = qFromLittleEndian<quint32>(d.constData() + body + 8);
        if (id == "data") {
            // The byte rate comes from the "fmt " chunk, so a "data" chunk met before it gives 0.
            if (byteRate == 0) return 0;
            // The declared size may run past the end of the bytes, so only what is there counts:
            // 352800 bytes at 176400 per second give 2 seconds.
            const qsizetype available = std::min<qsizetype>(size, d.size() - body);
            return double(available) / byteRate;
        }
        pos = body + size + (size & 1); // chunks are padded to an even size
    }
    return 0;
}

double oggLength(const QByteArray& d)
{
    // The first page carries the Vorbis identification header (sample rate); the last
    // page's granule position is the number of samples in the stream.
    if (d.size() < 28 || !d.startsWith("OggS")) return 0;
    const int segments = quint8(d[26]);
    // The page header is 27 bytes plus one length byte per segment; the first packet starts right
    // after.
    const qsizetype packet = 27 + segments;
    if (packet + 16 > d.size() || d[packet] != 1 || d.mid(packet + 1, 6) != "vorbis") return 0;
    const quint32 rate = qFromLittleEndian<quint32>(d.constData() + packet + 12);
    const qsizetype last = d.lastIndexOf("OggS");
    if (rate == 0 || last < 0 || last + 14 > d.size()) return 0;
    const qint64 granule = qFromLittleEndian<qint64>(d.constData() + last + 6);
    return granule > 0 ? double(granule) / rate : 0;
}

} // namespace

double encodedLength(const QByteArray& data)
{
    // A length of 0 means not recognised as WAV, so Ogg is tried next; 0 from both means unknown.
    if (const double wav = wavLength(data); wav > 0) return wav;
    return oggLength(data);
}

AudioClipPtr AudioClip::fromData(QString name, QByteArray data)
{
    const double length = encodedLength(data);
    return std::make_shared<const AudioClip>(std::move(name), std::move(data), length);
}

AudioClipPtr AudioClip::load(const QString& name)
{
    // When both files exist, the .ogg one wins.
    for (const char* ext : {".ogg", ".wav"}) {
        const QString path = QStringLiteral(":/assets/sounds/") + name + QLatin1String(ext);
        // The sounds are stored uncompressed in the binary: a clip plays from the bytes where
        // they lie, paged in from the file as they are heard, and nothing is copied.
        const QResource resource(path);
        if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
            return fromData(name, QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size())));
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) return fromData(name, f.readAll());
    }
    return nullptr;
}

// ---------------------------------------------------------------- the switches

QString Audio::startedName(AudioStream stream, const QString& clipName)
{
    return (stream == AudioStream::Music ? QStringLiteral("bgm:") : QStringLiteral("se:")) + clipName;
}

void Audio::addListener()
{
    const bool before = isAudible();
    ++listeners_;
    if (before != isAudible()) audibilityChanged(isAudible());
}

void Audio::removeListener()
{
    const bool before = isAudible();
    // Held at 0, so a surplus removal cannot cancel out a later addListener.
    listeners_ = std::max(0, listeners_ - 1);
    if (before != isAudible()) audibilityChanged(isAudible());
}

void Audio::setMuted(bool muted)
{
    const bool before = isAudible();
    muted_ = muted;
    if (before != isAudible()) audibilityChanged(isAudible());
}

void Audio::setPaused(bool paused)
{
    // A repeated call must stop here: pausing twice would move pausedAt_ forward, and resuming
    // twice would add the same pause again. Paused at 10 and resumed at 14 adds 4 to pausedTotal_.
    if (paused_ == paused) return;
    paused_ = paused;
    if (clock_) {
        if (paused)
            pausedAt_ = clock_();
        else
            pausedTotal_ += clock_() - pausedAt_;
    }
    pausedChanged(paused);
}

void Audio::noteStarted(AudioStream stream, const QString& clipName)
{
    // A full list drops its oldest entry.
    if (started_.size() >= kStartedKept) started_.removeFirst();
    started_.append(startedName(stream, clipName));
}

QStringList Audio::takeStarted()
{
    QStringList taken;
    taken.swap(started_);
    return taken;
}

} // namespace platform
