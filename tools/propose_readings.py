#!/usr/bin/env python3
"""Propose hiragana readings for the bank's words that contain kanji, and check them.

Usage:
  python3 tools/propose_readings.py [--fill] [--diff] [path/to/question.csv]
  python3 tools/propose_readings.py --check [--all] [path/to/question.csv]

For authoring only: the game never runs this. It asks MeCab with the UniDic dictionary
(Debian packages mecab and unidic-mecab) how each word is read, then:

  (default)  prints one line per word with kanji: the word, the reading the bank holds,
             the analyser's proposal, and "unsure" where the proposal needs a human eye;
  --fill     writes the proposal into every empty reading field of such a word, and empties
             the reading of a word without kanji; readings already there are kept, so hand
             corrections survive a second run;
  --diff     counts and lists the readings in the bank that differ from the proposal: those
             are the ones a person corrected;
  --check    asks every analyser that is installed (MeCab with UniDic, with IPAdic and with
             JUMAN's dictionary, and KAKASI: Debian packages unidic-mecab, mecab-ipadic-utf8,
             mecab-jumandic-utf8, kakasi) and lists every word where one of them reads it
             otherwise than the bank does, unless reading_decisions.tsv beside this file
             keeps a decision for the word. Exits 1 when a word is listed or when the bank
             holds a reading other than the kept one; 77 when no analyser is installed.
             --all lists the decided words too, with their reasons.

A proposal is "unsure" when the analyser does not know a part of the word, or splits it into
several parts that hold kanji (compounds often change their sound at the seam: 本棚 is
ほんだな, not ほんたな). Dish names, 当て字 and
words read differently by region are the usual cases; read every unsure line before
trusting it.

Deciding a listed word: read it as a native reader would, not as the analysers split it.
Their usual faults are a seam's voicing (rendaku: 腕時計 is うでどけい), a dish name or a
当て字 cut into its characters (麻婆豆腐 read as 麻/婆/豆腐), an on reading where the
word takes a kun reading, and a rare dictionary entry winning over the common word. Write
the word, the reading the bank should hold and why into reading_decisions.tsv, and the
reading into the bank; a later check then passes the word while the bank keeps that reading.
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
DECISIONS_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "reading_decisions.tsv")
DICTIONARIES = "/var/lib/mecab/dic"
UNIDIC = os.path.join(DICTIONARIES, "unidic")
# Field of UniDic's feature list holding the surface form's reading in katakana, spelt as
# written (ニュウガク), unlike the pronunciation field (ニューガク).
KANA_FIELD = 20


def has_kanji(word):
    return any(is_kanji(ch) for ch in word)


def to_hiragana(text):
    return "".join(chr(ord(ch) - 0x60) if "ァ" <= ch <= "ヶ" else ch for ch in text)


def mecab_tokens(dictionary, words):
    """{word: [(surface, features)]} from one MeCab run over all words, one a line."""
    out = subprocess.run(
        ["mecab", "-d", dictionary], input="".join(w + "\n" for w in words),
        capture_output=True, text=True, check=True,
    ).stdout
    results = {}
    tokens = []
    sentences = iter(words)
    for line in out.split("\n"):
        if line == "EOS":
            results[next(sentences)] = tokens
            tokens = []
        elif line:
            surface, _, features = line.partition("\t")
            # Features are CSV: some hold quoted commas ("0,3" accents).
            tokens.append((surface, next(csv.reader([features]))))
    return results


def analyse(words):
    """Returns {word: (reading, unsure)} for the given words, one MeCab run for all."""
    if not shutil.which("mecab"):
        sys.exit("propose_readings: MeCab is needed (apt-get install mecab unidic-mecab)")
    if not os.path.isdir(UNIDIC):
        sys.exit(f"propose_readings: the UniDic dictionary is needed at {UNIDIC} (apt-get install unidic-mecab)")
    return {word: reading_of(word, tokens) for word, tokens in mecab_tokens(UNIDIC, words).items()}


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


# --- the check against several analysers -------------------------------------------------

def sound_key(reading):
    """A reading as it sounds, for comparing two spellings of it: ー stands for the vowel
    before it, so まーぼー and まあぼう, けーき and けいき are one reading."""
    vowels = {}
    for row, vowel in (("あかさたなはまやらわがざだばぱぁゃ", "あ"), ("いきしちにひみりぎじぢびぴぃ", "い"),
                       ("うくすつぬふむゆるぐずづぶぷぅゅゔ", "う"), ("えけせてねへめれげぜでべぺぇ", "い"),
                       ("おこそとのほもよろをごぞどぼぽぉょ", "う")):
        for ch in row:
            vowels[ch] = vowel
    out = []
    for ch in reading:
        out.append(vowels.get(out[-1], "ー") if ch == "ー" and out else ch)
    return "".join(out)


def clean_reading(text):
    """An analyser's reading in the bank's spelling (hiragana and ー), or None when it still
    holds something it could not read (a kanji it does not know, a letter)."""
    text = to_hiragana(text).replace("・", "").replace(" ", "")
    if not text or any(not ("ぁ" <= ch <= "ゖ" or ch == "ー") for ch in text):
        return None
    return text


def mecab_reader(dictionary, reading_field):
    """Reads words with MeCab over one dictionary; a token it does not know that holds kanji
    leaves the whole word unread (the analyser abstains rather than guesses)."""
    def read(words):
        results = {}
        for word, tokens in mecab_tokens(dictionary, words).items():
            parts = []
            for surface, features in tokens:
                kana = features[reading_field] if len(features) > reading_field else "*"
                if kana in ("", "*") or has_kanji(kana):
                    kana = None if has_kanji(surface) else surface
                if kana is None:
                    break
                parts.append(kana)
            else:
                results[word] = clean_reading("".join(parts))
                continue
            results[word] = None
        return results
    return read


def kakasi_reader(words):
    out = subprocess.run(
        ["kakasi", "-i", "utf8", "-o", "utf8", "-JH", "-KH"], input="".join(w + "\n" for w in words),
        capture_output=True, text=True, check=True,
    ).stdout.split("\n")
    return {word: clean_reading(line) for word, line in zip(words, out)}


def installed_analysers():
    """[(name, reader)] for the analysers on this machine, the bank's own proposer first."""
    found = []
    if shutil.which("mecab"):
        # Field of the reading in each dictionary's feature list.
        for name, folder, field in (("unidic", "unidic", KANA_FIELD), ("ipadic", "ipadic-utf8", 7),
                                    ("jumandic", "juman-utf8", 5)):
            path = os.path.join(DICTIONARIES, folder)
            if os.path.isfile(os.path.join(path, "sys.dic")):
                found.append((name, mecab_reader(path, field)))
    if shutil.which("kakasi"):
        found.append(("kakasi", kakasi_reader))
    return found


def load_decisions(path):
    """{word: (reading, why)} from the kept decisions: one word a line, tab-separated, with
    blank lines and lines starting with # left out."""
    decisions = {}
    problems = []
    if not os.path.exists(path):
        return decisions, problems
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, start=1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != 3 or not all(x.strip() for x in fields):
                problems.append(f"{os.path.basename(path)} line {lineno}: expected word, reading, why (tab-separated)")
            elif fields[0] in decisions:
                problems.append(f"{os.path.basename(path)} line {lineno}: {fields[0]} decided twice")
            else:
                decisions[fields[0]] = (fields[1], fields[2])
    return decisions, problems


def disagreements(held, readings, decisions):
    """What the check reports, from the bank's readings {word: {reading}}, the analysers'
    {name: {word: reading or None}} and the kept decisions {word: (reading, why)}.

    Returns (open, decided, wrong): the words where an analyser reads otherwise than the
    bank and no decision is kept, as (word, held, {name: reading}); the same for those a
    decision settles, with its reason; and the words whose held reading is not the decided
    one (or that hold two readings in two pairs), as messages."""
    open_, decided, wrong = [], [], []
    for word in sorted(held):
        readings_held = held[word]
        if len(readings_held) > 1:
            wrong.append(f"{word}: read {' and '.join(sorted(readings_held))} in different pairs")
            continue
        reading = next(iter(readings_held))
        others = {name: r[word] for name, r in readings.items() if r.get(word)}
        differ = {name: r for name, r in others.items() if sound_key(r) != sound_key(reading)}
        if word in decisions:
            kept, why = decisions[word]
            if kept != reading:
                wrong.append(f"{word}: the bank holds {reading}, the kept decision is {kept} ({why})")
            elif differ:
                decided.append((word, reading, others, why))
        elif differ:
            open_.append((word, reading, others))
    return open_, decided, wrong


def check(path, show_all=False):
    analysers = installed_analysers()
    if not analysers:
        print("propose_readings: no analyser installed (apt-get install mecab mecab-ipadic-utf8 "
              "mecab-jumandic-utf8 kakasi, and unidic-mecab for the proposer): nothing checked")
        return 77
    rows = load(path)
    held = {}
    for row, w, r in word_slots(rows):
        if has_kanji(row[w]):
            held.setdefault(row[w], set()).add(row[r])
    words = sorted(held)
    readings = {name: read(words) for name, read in analysers}
    decisions, problems = load_decisions(DECISIONS_PATH)
    open_, decided, wrong = disagreements(held, readings, decisions)

    def line(word, reading, others):
        return f"{word}\t{reading}\t" + "  ".join(f"{name}:{r}" for name, r in others.items())

    if show_all:
        for word, reading, others, why in decided:
            print(line(word, reading, others) + f"\tdecided: {why}")
    for word, reading, others in open_:
        print(line(word, reading, others) + "\tUNDECIDED")
    for message in problems + wrong:
        print(f"error: {message}")
    # A decision was made for a word in its pair; a word that comes back may mean otherwise.
    for word in sorted(set(decisions) - set(held)):
        print(f"note: {word} is no longer in the bank; its kept decision can go")
    names = ", ".join(name for name, _ in analysers)
    print(f"{len(words)} word(s) with kanji read by {names}: {len(open_) + len(decided)} disagreement(s),"
          f" {len(decided)} decided, {len(open_)} undecided; {len(problems) + len(wrong)} error(s)")
    return 1 if open_ or problems or wrong else 0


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
    unknown = flags - {"--fill", "--diff", "--check", "--all"}
    if unknown:
        sys.exit(f"propose_readings: unknown option {sorted(unknown)[0]}")
    path = args[0] if args else DEFAULT_PATH
    if "--check" in flags:
        return check(path, show_all="--all" in flags)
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
