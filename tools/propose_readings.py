#!/usr/bin/env python3
"""Propose hiragana readings for the bank's words that contain kanji.

Usage:
  python3 tools/propose_readings.py [--fill] [--diff] [path/to/question.csv]

For authoring only: the game never runs this. It asks MeCab with the UniDic dictionary
(Debian packages mecab and unidic-mecab) how each word is read, then:

  (default)  prints one line per word with kanji: the word, the reading the bank holds,
             the analyser's proposal, and "unsure" where the proposal needs a human eye;
  --fill     writes the proposal into every empty reading field of such a word, and empties
             the reading of a word without kanji; readings already there are kept, so hand
             corrections survive a second run;
  --diff     counts and lists the readings in the bank that differ from the proposal: those
             are the ones a person corrected.

A proposal is "unsure" when the analyser does not know a part of the word, or splits it into
several parts that hold kanji (compounds often change their sound at the seam: 本棚 is
ほんだな, not ほんたな). Dish names, 当て字 and
words read differently by region are the usual cases; read every unsure line before
trusting it.
"""

import csv
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_bank import is_kanji  # noqa: E402  (what counts as kanji is the checker's rule)

DEFAULT_PATH = os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "assets", "MasterData", "question.csv"
)
UNIDIC = "/var/lib/mecab/dic/unidic"
# Field of UniDic's feature list holding the surface form's reading in katakana, spelt as
# written (ニュウガク), unlike the pronunciation field (ニューガク).
KANA_FIELD = 20


def has_kanji(word):
    return any(is_kanji(ch) for ch in word)


def to_hiragana(text):
    return "".join(chr(ord(ch) - 0x60) if "ァ" <= ch <= "ヶ" else ch for ch in text)


def analyse(words):
    """Returns {word: (reading, unsure)} for the given words, one MeCab run for all."""
    if not shutil.which("mecab"):
        sys.exit("propose_readings: MeCab is needed (apt-get install mecab unidic-mecab)")
    if not os.path.isdir(UNIDIC):
        sys.exit(f"propose_readings: the UniDic dictionary is needed at {UNIDIC} (apt-get install unidic-mecab)")
    text = "".join(w + "\n" for w in words)
    out = subprocess.run(
        ["mecab", "-d", UNIDIC], input=text, capture_output=True, text=True, check=True
    ).stdout
    results = {}
    tokens = []
    sentences = iter(words)
    for line in out.split("\n"):
        if line == "EOS":
            word = next(sentences)
            results[word] = reading_of(word, tokens)
            tokens = []
        elif line:
            surface, _, features = line.partition("\t")
            # Features are CSV: some hold quoted commas ("0,3" accents).
            tokens.append((surface, next(csv.reader([features]))))
    return results


def reading_of(word, tokens):
    parts = []
    # Two parts holding kanji meet at a seam where the sound may change (rendaku) or the
    # analyser may have picked another reading of one part.
    unsure = sum(1 for surface, _ in tokens if has_kanji(surface)) > 1
    for surface, features in tokens:
        kana = features[KANA_FIELD] if len(features) > KANA_FIELD else ""
        if not kana or kana == "*":
            # Unknown to the dictionary: keep the surface, and a person has to read it.
            unsure = True
            kana = surface
        parts.append(kana)
    reading = to_hiragana("".join(parts))
    if has_kanji(reading):
        unsure = True
    return reading, unsure


def load(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    rows = [line.split(",") for line in lines]
    return rows


def save(path, rows):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        for row in rows:
            f.write(",".join(row) + "\n")


def word_slots(rows):
    """(row, word index, reading index) for both words of every question line."""
    for row in rows[1:]:
        while len(row) < 6:
            row.append("")
        yield row, 1, 4
        yield row, 2, 5


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    flags = {a for a in argv[1:] if a.startswith("--")}
    unknown = flags - {"--fill", "--diff"}
    if unknown:
        sys.exit(f"propose_readings: unknown option {sorted(unknown)[0]}")
    path = args[0] if args else DEFAULT_PATH
    rows = load(path)
    if rows and len(rows[0]) < 6:
        rows[0] = (rows[0] + ["", "", "", "", "", ""])[:4] + ["reading1", "reading2"]
    slots = list(word_slots(rows))
    words = sorted({row[w] for row, w, _ in slots if has_kanji(row[w])})
    proposals = analyse(words)

    if "--fill" in flags:
        filled = 0
        for row, w, r in slots:
            if not has_kanji(row[w]):
                row[r] = ""
            elif not row[r]:
                row[r] = proposals[row[w]][0]
                filled += 1
        save(path, rows)
        print(f"{filled} reading(s) filled from the analyser")
        return 0

    if "--diff" in flags:
        changed = sorted(
            {(row[w], row[r], proposals[row[w]][0]) for row, w, r in slots if has_kanji(row[w]) and row[r] and row[r] != proposals[row[w]][0]}
        )
        for word, held, proposed in changed:
            print(f"{word}\t{held}\t(analyser: {proposed})")
        print(f"{len(changed)} of {len(words)} word(s) with kanji read differently from the analyser")
        return 0

    unsure_count = 0
    for word in words:
        reading, unsure = proposals[word]
        held = next((row[r] for row, w, r in slots if row[w] == word and row[r]), "")
        unsure_count += unsure
        print(f"{word}\t{held}\t{reading}\t{'unsure' if unsure else ''}".rstrip())
    print(f"{len(words)} word(s) with kanji, {unsure_count} unsure", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
