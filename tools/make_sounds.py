#!/usr/bin/env python3
"""Synthesises the game's music and sound effects into assets/sounds/.

Everything is made here from sine partials, a little noise and envelopes, so the clips
are ours and can be remade at will:

    python3 tools/make_sounds.py            # writes assets/sounds/*.wav and *.ogg
    python3 tools/make_sounds.py --check    # only prints the level table of what is there

Music loops are rendered into a circular buffer: a note that rings past the end of the
loop continues at its start, so the last sample leads into the first exactly as it would
in the next repetition and the loop has no click. Effects start and end at silence.

Levels: every clip is scaled to the same loudness (RMS of its sounding part), limited so
that no peak goes above -3 dBFS. The music is mixed lower at playback, not here.

Needs Python's standard library; sox encodes the music as Ogg Vorbis (mono, 22050 Hz).
"""

import argparse
import array
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave

SR = 22050
NYQUIST_SAFE = 0.45 * SR
PEAK_LIMIT_DB = -3.0
# Vorbis coding lets peaks overshoot a little; the music is scaled with this much headroom more.
CODEC_HEADROOM_DB = 0.6
TARGET_RMS_DB = -17.0

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "assets", "sounds"))


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


NOTE_BASE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def n(name):
    """'C5', 'F#4', 'Bb3' -> MIDI number."""
    base = NOTE_BASE[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        base -= 1
        rest = rest[1:]
    return base + 12 * (int(rest) + 1)


class Buffer:
    """A mono mix bus; circular ones wrap everything that sounds past their end."""

    def __init__(self, seconds, circular):
        self.n = int(round(seconds * SR))
        self.data = array.array("d", bytes(8 * self.n))
        self.circular = circular

    def add(self, start, samples, gain=1.0):
        d, size = self.data, self.n
        for i, v in enumerate(samples):
            j = start + i
            if j >= size:
                if not self.circular:
                    break
                j %= size
            d[j] += v * gain


def envelope(t, attack, decay, length, release):
    """Linear attack, exponential decay (time constant `decay`), linear release over the
    last `release` seconds of `length`. Always 0 at both ends."""
    if t < attack:
        a = t / attack
    else:
        a = math.exp(-(t - attack) / decay) if decay > 0 else 1.0
    tail = length - t
    if tail < release:
        a *= max(tail, 0.0) / release
    return a


def voice(freq, length, partials, attack=0.005, decay=0.4, release=0.05, vibrato=0.0, glide=0.0):
    """Additive tone: partials are (ratio, level, decay factor). `glide` bends the pitch
    from freq*(1+glide) down to freq over the first tenth of a second."""
    count = int(length * SR)
    out = array.array("d", bytes(8 * count))
    for ratio, level, decay_factor in partials:
        f0 = freq * ratio
        if f0 * (1 + max(glide, 0)) >= NYQUIST_SAFE:
            continue
        phase = 0.0
        part_decay = decay * decay_factor
        for i in range(count):
            t = i / SR
            f = f0
            if glide:
                f *= 1.0 + glide * max(0.0, 1.0 - t / 0.1)
            if vibrato:
                f *= 1.0 + vibrato * math.sin(2 * math.pi * 5.0 * t)
            phase += 2 * math.pi * f / SR
            out[i] += level * math.sin(phase) * envelope(t, attack, part_decay, length, release)
    return out


def mallet(freq, length=0.6, decay=0.28):
    # A soft marimba-like tone: strong fundamental, quickly fading overtones.
    return voice(freq, length, [(1, 1.0, 1.0), (2, 0.18, 0.35), (3.98, 0.10, 0.2)], attack=0.004, decay=decay)


def bell(freq, length=1.0, decay=0.45):
    # Glockenspiel-like: slightly inharmonic partials give the shimmer.
    return voice(freq, length, [(1, 1.0, 1.0), (2.76, 0.32, 0.45), (5.40, 0.12, 0.25)], attack=0.002, decay=decay)


def bass(freq, length=0.45):
    return voice(freq, length, [(1, 1.0, 1.0), (2, 0.35, 0.6), (3, 0.12, 0.4)], attack=0.008, decay=0.35, release=0.06)


def pad(freq, length):
    return voice(freq, length, [(1, 1.0, 1.0), (2, 0.12, 1.0), (3, 0.04, 1.0)],
                 attack=min(0.35, length / 3), decay=0.0, release=min(0.4, length / 3), vibrato=0.002)


def kick(length=0.22):
    count = int(length * SR)
    out = array.array("d", bytes(8 * count))
    phase = 0.0
    for i in range(count):
        t = i / SR
        f = 48 + 90 * math.exp(-t / 0.03)
        phase += 2 * math.pi * f / SR
        out[i] = math.sin(phase) * envelope(t, 0.002, 0.07, length, 0.03)
    return out


def shaker(rng, length=0.06, decay=0.018):
    count = int(length * SR)
    out = array.array("d", bytes(8 * count))
    prev = 0.0
    for i in range(count):
        t = i / SR
        white = rng.uniform(-1.0, 1.0)
        hp = white - prev  # a first difference: keeps the hiss, drops the rumble
        prev = white
        out[i] = 0.5 * hp * envelope(t, 0.001, decay, length, 0.01)
    return out


def chord_notes(root, kind):
    steps = {"maj": (0, 4, 7), "min": (0, 3, 7), "maj7": (0, 4, 7, 11), "min7": (0, 3, 7, 10), "dom7": (0, 4, 7, 10)}[kind]
    return [root + s for s in steps]


# ------------------------------------------------------------------ music


def render_song(bpm, chords, melody, beats_per_bar=4, swing=0.0, drums=True, seed=1,
                melody_voice=mallet, melody_gain=0.55):
    """chords: one (root, kind) per bar. melody: (beat, note name or None, beats long)."""
    beat = 60.0 / bpm
    bars = len(chords)
    buf = Buffer(bars * beats_per_bar * beat, circular=True)
    rng = random.Random(seed)

    def at(beat_pos):
        whole = math.floor(beat_pos)
        frac = beat_pos - whole
        if swing and abs(frac - 0.5) < 1e-9:
            frac += swing
        return int(round((whole + frac) * beat * SR))

    for bar, (root, kind) in enumerate(chords):
        b0 = bar * beats_per_bar
        notes = chord_notes(root, kind)
        for note in notes:
            buf.add(at(b0), pad(midi_hz(note), beats_per_bar * beat + 0.2), 0.09)
        # Bass: root on 1, fifth on 3, a passing root on the "and" of 4.
        buf.add(at(b0), bass(midi_hz(root - 12), beat * 1.6), 0.42)
        buf.add(at(b0 + 2), bass(midi_hz(root - 12 + 7), beat * 1.2), 0.34)
        buf.add(at(b0 + 3.5), bass(midi_hz(root - 12), beat * 0.5), 0.26)
        if drums:
            buf.add(at(b0), kick(), 0.55)
            buf.add(at(b0 + 2), kick(), 0.42)
            for k in range(beats_per_bar * 2):
                buf.add(at(b0 + k / 2), shaker(rng), 0.22 if k % 2 else 0.12)

    for pos, name, length in melody:
        if name is None:
            continue
        buf.add(at(pos), melody_voice(midi_hz(n(name)), max(0.35, length * beat + 0.25)), melody_gain)
    return buf.data


def title_music():
    # Bright and bouncy: I-vi-IV-V in C, twice, 124 bpm.
    chords = [(n("C4"), "maj"), (n("A3"), "min"), (n("F3"), "maj"), (n("G3"), "maj")] * 2
    phrase_a = [(0, "E5", .5), (.5, "G5", .5), (1, "C6", 1), (2, "B5", .5), (2.5, "G5", .5), (3, "E5", 1),
                (4, "A5", .5), (4.5, "C6", .5), (5, "E6", 1), (6, "D6", .5), (6.5, "C6", .5), (7, "A5", 1),
                (8, "F5", .5), (8.5, "A5", .5), (9, "C6", .5), (9.5, "F6", .5), (10, "E6", 1), (11, "C6", 1),
                (12, "D6", .5), (12.5, "B5", .5), (13, "G5", .5), (13.5, "B5", .5), (14, "D6", 1), (15, None, 1)]
    phrase_b = [(16 + p, name, l) for p, name, l in phrase_a[:-6]] + [
        (28, "B5", .5), (28.5, "D6", .5), (29, "G6", 1), (30, "F6", .5), (30.5, "D6", .5), (31, "B5", 1)]
    return render_song(124, chords, phrase_a + phrase_b, swing=0.04, seed=3)


def game_music():
    # Quieter and a little sly, for passing the device round and talking: Dm7-G7-Cmaj7-Am7
    # at 96 bpm, a sparse bell melody over it.
    chords = [(n("D3"), "min7"), (n("G3"), "dom7"), (n("C3"), "maj7"), (n("A3"), "min7")] * 2
    melody = [(0, "A5", 1.5), (1.5, "F5", .5), (2, "D5", 1), (3, "E5", 1),
              (4, "F5", .5), (4.5, "G5", .5), (5, "B5", 1.5), (7, "G5", 1),
              (8, "E5", 1.5), (9.5, "G5", .5), (10, "B5", 1), (11, "C6", 1),
              (12, "A5", 2), (14, "E5", 1), (15, "G5", 1),
              (16, "A5", 1.5), (17.5, "C6", .5), (18, "D6", 1), (19, "C6", 1),
              (20, "B5", .5), (20.5, "A5", .5), (21, "G5", 1.5), (23, "F5", 1),
              (24, "E5", 1.5), (25.5, "D5", .5), (26, "E5", 1), (27, "G5", 1),
              (28, "A5", 3), (31, None, 1)]
    return render_song(96, chords, melody, swing=0.08, seed=5, melody_voice=bell, melody_gain=0.45)


# ------------------------------------------------------------------ effects


def effect(seconds, parts):
    buf = Buffer(seconds, circular=False)
    for start, samples, gain in parts:
        buf.add(int(start * SR), samples, gain)
    return buf.data


def tap():
    # A short, soft "pop": high sine with a quick downward bend.
    return effect(0.09, [(0, voice(1250, 0.085, [(1, 1.0, 1.0), (2, 0.2, 0.5)], attack=0.002, decay=0.022, release=0.02,
                                   glide=0.35), 1.0)])


def decide():
    # Confirm: two rising bell notes, a fourth apart.
    return effect(0.5, [(0, bell(midi_hz(n("A5")), 0.3, 0.12), 0.8), (0.08, bell(midi_hz(n("D6")), 0.42, 0.16), 1.0)])


def cancel():
    # Back/cancel: two soft falling mallet notes.
    return effect(0.4, [(0, mallet(midi_hz(n("E5")), 0.22, 0.08), 0.9), (0.09, mallet(midi_hz(n("A4")), 0.3, 0.1), 1.0)])


def reveal():
    # The word appears: a quick rising arpeggio that rings out with a shimmer.
    notes = ["C6", "E6", "G6", "C7"]
    parts = [(i * 0.06, bell(midi_hz(n(name)), 0.9 - i * 0.06, 0.28), 0.7 + 0.1 * i) for i, name in enumerate(notes)]
    parts.append((0, pad(midi_hz(n("C5")), 0.9), 0.35))
    return effect(1.0, parts)


def timeup():
    # Time is up: three clear chimes, the last one longer.
    tone = midi_hz(n("E6"))
    parts = [(0.0, bell(tone, 0.3, 0.1), 1.0), (0.28, bell(tone, 0.3, 0.1), 1.0),
             (0.56, bell(tone, 1.0, 0.35), 1.0), (0.56, bell(tone / 2, 1.0, 0.35), 0.5)]
    return effect(1.6, parts)


def tick():
    # The last seconds of the talk: a soft wooden tick, short and low enough not to startle.
    return effect(0.12, [(0, voice(880, 0.11, [(1, 1.0, 1.0), (2.7, 0.25, 0.3)], attack=0.001, decay=0.025, release=0.03), 1.0)])


def sting():
    # The result appears: a low hit under a bright rising chord that rings out.
    parts = [(0, kick(0.35), 0.9), (0, bass(midi_hz(n("D2")), 0.9), 0.6)]
    for i, name in enumerate(["D5", "F5", "A5", "D6"]):
        parts.append((0.05 + i * 0.035, bell(midi_hz(n(name)), 1.2 - i * 0.05, 0.4), 0.55 + 0.1 * i))
    parts.append((0.05, pad(midi_hz(n("D4")), 1.1), 0.3))
    return effect(1.3, parts)


# ------------------------------------------------------------------ levels and files


def db(x):
    return 20 * math.log10(x) if x > 0 else -float("inf")


def levels(data):
    """Peak and RMS in dBFS; RMS over the sounding part (above -50 dBFS in 20 ms blocks)."""
    peak = max(abs(v) for v in data)
    block = int(0.02 * SR)
    energies = []
    for i in range(0, len(data), block):
        seg = data[i:i + block]
        energies.append(sum(v * v for v in seg) / max(len(seg), 1))
    floor = (peak * 10 ** (-50 / 20)) ** 2
    loud = [e for e in energies if e > floor] or energies
    rms = math.sqrt(sum(loud) / len(loud))
    return db(peak), db(rms)


def normalise(data, headroom_db=0.0):
    peak_db, rms_db = levels(data)
    gain_db = min(TARGET_RMS_DB - rms_db, PEAK_LIMIT_DB - headroom_db - peak_db)
    g = 10 ** (gain_db / 20)
    return array.array("d", (v * g for v in data))


def write_wav(path, data):
    pcm = array.array("h", (max(-32767, min(32767, int(round(v * 32767)))) for v in data))
    if sys.byteorder == "big":
        pcm.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def read_any(path):
    """Samples of a clip as floats; Ogg goes through sox."""
    if path.endswith(".ogg"):
        with tempfile.TemporaryDirectory() as tmp:
            wav = os.path.join(tmp, "x.wav")
            subprocess.run(["sox", path, "-b", "16", wav], check=True)
            return read_any(wav)
    with wave.open(path, "rb") as w:
        pcm = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        pcm.byteswap()
    return array.array("d", (v / 32768 for v in pcm))


def boundary_jump(data):
    """For a loop: the step from the last sample to the first, against the largest step
    inside the clip. A click shows as a boundary step far above the inner ones."""
    inner = max(abs(data[i + 1] - data[i]) for i in range(len(data) - 1))
    return abs(data[0] - data[-1]), inner


MUSIC = {"title": title_music, "game": game_music}
EFFECTS = {"tap": tap, "decide": decide, "cancel": cancel, "reveal": reveal, "timeup": timeup,
           "tick": tick, "sting": sting}


def report():
    print(f"{'clip':<12}{'seconds':>8}{'peak dBFS':>11}{'rms dBFS':>10}{'bytes':>9}  loop step/inner max")
    ok = True
    for name in list(MUSIC) + list(EFFECTS):
        path = os.path.join(OUT, name + (".ogg" if name in MUSIC else ".wav"))
        if not os.path.exists(path):
            print(f"{name:<12} missing")
            ok = False
            continue
        data = read_any(path)
        peak, rms = levels(data)
        extra = ""
        if name in MUSIC:
            step, inner = boundary_jump(data)
            extra = f"  {step:.4f}/{inner:.4f}"
        else:
            extra = f"  ends {abs(data[0]):.4f}/{abs(data[-1]):.4f}"
        print(f"{name:<12}{len(data) / SR:>8.2f}{peak:>11.2f}{rms:>10.2f}{os.path.getsize(path):>9}{extra}")
        ok = ok and peak <= PEAK_LIMIT_DB + 0.05
    return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only print the levels of the clips in assets/sounds")
    args = parser.parse_args()
    # Both ways need sox: making encodes the music, checking decodes it to read its levels.
    if not shutil.which("sox"):
        sys.exit("sox is needed to %s the music (apt install sox libsox-fmt-all)" % ("read" if args.check else "encode"))
    if not args.check:
        os.makedirs(OUT, exist_ok=True)
        for name, make in EFFECTS.items():
            write_wav(os.path.join(OUT, name + ".wav"), normalise(make()))
        for name, make in MUSIC.items():
            with tempfile.TemporaryDirectory() as tmp:
                wav = os.path.join(tmp, name + ".wav")
                write_wav(wav, normalise(make(), CODEC_HEADROOM_DB))
                # -C 2: about 25 kbit/s at this rate, plenty for synthesised tones; -R: the
                # same stream serial number each time, so remaking changes no bytes.
                subprocess.run(["sox", "-R", wav, "-C", "2", os.path.join(OUT, name + ".ogg")], check=True)
    sys.exit(0 if report() else 1)


if __name__ == "__main__":
    main()
