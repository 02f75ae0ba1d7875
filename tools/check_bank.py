#!/usr/bin/env python3
"""Validate the built-in word-pair bank (assets/MasterData/question.csv).

Usage: python3 tools/check_bank.py [path/to/question.csv]

Exits with status 1 and one message per problem if a rule a program can test is broken;
prints warnings for pairs a person should look at again, then per-category counts.

What makes a pair play (read every new pair against these; no program can)
---------------------------------------------------------------------------
One round works only when the citizens can talk about their word without handing it to
the wolf, and the wolf can bluff without being caught at once.

1. Sibling rule. Both words share one parent ("summer festival games", "Japanese port
   cities") and neither is a kind or a part of the other. Not allowed: synonyms
   (カフェ/喫茶店), one a kind of the other (クッキー/ビスケット, 着物/浴衣), heavy
   overlap (会議/打ち合わせ), a pair that only flips a point of view or a gender
   (振る/振られる, 兄/弟, 元カレ/元カノ), a pair that differs only by a count or a degree
   (双子/三つ子, 中トロ/大トロ, 中間テスト/期末テスト).
2. One-sentence test. A citizen can say something true that the other word fails, and the
   first obvious sentence ("it is cold", "you eat it with rice") does not already tell the
   two apart. Say three sentences for each word before adding a pair.
3. Every player must know both words the same way: no word whose meaning changes by region
   (ぜんざい/おしるこ, 冷やし中華/冷麺, 今川焼き), no jargon of one trade or one fandom.
4. Nothing a publisher would not ship: no medical condition and no crime victim as the
   joke, nothing that campaigns warn against (一気飲み), no brand, title or real person.
   Places (prefectures, cities, sights, countries) are fine.
5. Motifs: at most 3 pairs on one motif (gambling, cheating, kinds of dates, drinking,
   underwear, the wedding day, wedding paperwork, ...), so one draw does not feel like the
   last one. A pair is on a motif when either word is; MOTIFS below names the motifs a
   keyword can find, and the program counts those. Any other theme (animals, sports,
   places abroad, work) is a person's to count: a theme crowded past a dozen pairs makes
   default play feel the same, and the weakest of them are the first to go.
6. Categories. 恋愛 is about romance. アダルト is for pairs you would not say in front of
   a child and plays on double meanings (火遊び/水遊び), not on vices. A family-safe pair
   belongs in 一般 or the matching category, where default play reaches it.
7. The child flag (1) goes on every pair whose two words a seven-year-old knows, and on no
   other; never on 恋愛 or アダルト. Knowing the words is the test, not liking them: the
   monsters children meet in picture books, cartoons and Halloween costumes (お化け, 幽霊,
   ゾンビ, 吸血鬼, 狼男, ミイラ) keep the flag, since a round only talks about them and
   a child of seven plays them without fear; a word whose point is real death, injury or
   crime, or horror made to frighten (お葬式, 事故, 殺人鬼, 呪い), never carries it.
8. Order. The draw reaches only the keys a player has unlocked: keys 1-888 at first, up to
   1030 after unlocks. Keep the strongest pairs in 1-888 and every category spread over the
   whole file, so each choice of category has plenty to draw from by default.

9. Readings. Fields 5 and 6 hold how the two words are read, in hiragana (ー for a long
   vowel written so in katakana), empty for a word without kanji. tools/propose_readings.py
   proposes them from a dictionary; read every proposal, it is often wrong for compounds,
   dish names and 当て字. Its --check reads every word again with the other analysers
   installed and fails on a word one of them reads otherwise until a reader's decision for
   it is kept in tools/reading_decisions.tsv (voicing at a seam, 腕時計 うでどけい, is the
   fault a reader passes over most easily).

The program checks the format, the readings' form, exactly 1030 questions, duplicate pairs, a word in more
than two pairs, the motifs of MOTIFS, the categories of the default keys and the child flag on adult pairs; it
warns for one word inside the other (often a kind-of pair) and for two pairs that make the
same contrast (夏服/冬服 after 夏休み/冬休み).
"""

import collections
import os
import re
import sys
import unicodedata

HEADER = "category,name1,name2,child,reading1,reading2"
CATEGORIES = ("一般", "食べ物", "学校", "オタク", "恋愛", "アダルト")
ADULT_ONLY = ("恋愛", "アダルト")
QUESTIONS = 1030  # the draw can reach keys up to the unlock ceiling and no further
EARLY_KEYS = 888  # the keys a new player draws from
EARLY_PER_CATEGORY = 20
MAX_PAIRS_PER_WORD = 2
MAX_PAIRS_PER_MOTIF = 3

# Motifs a keyword finds: a pair is on one when either word matches its pattern. The
# patterns are written against the bank's words, so a short keyword is anchored where a
# longer word holds it by chance (バー in ハンバーグ, 部 in 全部).
MOTIFS = {
    "drinking": r"酒|飲み|チューハイ|ビール|ワイン|ハイボール|カクテル|居酒屋|^バー$|^スナック$",
    "the wedding day": r"結婚式|披露宴|挙式|ブーケ|ケーキ入刀|ウエディング|白無垢|花嫁|花婿",
    "wedding paperwork": r"婚約|入籍|離婚|再婚|婚姻|バツイチ|別居|婚活|お見合い|仲人|顔合わせ",
    "kinds of dates": r"デート$",
    "Valentine chocolate": r"チョコ$|バレンタイン|ホワイトデー",
    "cheating": r"浮気|不倫|略奪|二股",
    "gambling": r"競馬|競艇|競輪|パチンコ|パチスロ|麻雀|ポーカー|ブラックジャック|カジノ|ルーレット|宝くじ|賭け",
    "underwear": r"下着|^パンツ$|Tバック|ふんどし|ブラジャー|ランジェリー|トランクス|ブリーフ",
    "magic": r"魔法",
    "school lunch": r"給食",
    "diaries": r"日記",
    "graduation": r"卒業",
    "entrance exams": r"受験|入試|模試|浪人|志望|偏差値|内申",
    "school clubs": r"部$|部活|部員",
}

DEFAULT_PATH = os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "assets", "MasterData", "question.csv"
)


def contrast(w1, w2):
    """What is left of two words once their shared beginning and end are cut off.

    夏休み/冬休み gives 夏/冬, and 夏/冬 is its own contrast; None when one word is
    the other plus something (that is the containment warning instead)."""
    start = 0
    while start < min(len(w1), len(w2)) and w1[start] == w2[start]:
        start += 1
    end = 0
    while end < min(len(w1), len(w2)) - start and w1[-1 - end] == w2[-1 - end]:
        end += 1
    a, b = w1[start:len(w1) - end], w2[start:len(w2) - end]
    return frozenset((a, b)) if a and b else None


def is_kanji(ch):
    code = ord(ch)
    return (
        0x4E00 <= code <= 0x9FFF
        or 0x3400 <= code <= 0x4DBF
        or 0x20000 <= code <= 0x3134F
        or 0xF900 <= code <= 0xFAFF
        or ch in "々〆"
    )


def reading_problems(word, reading):
    """A word with kanji needs its reading (shown above it for children and anyone unsure),
    written in hiragana and ー only; a word without kanji has none, there is nothing to read."""
    if any(is_kanji(ch) for ch in word):
        if not reading:
            return [f"{word!r} has kanji but no reading"]
        bad = sorted({ch for ch in reading if not ("ぁ" <= ch <= "ゖ" or ch == "ー")})
        if bad:
            return [f"reading {reading!r} of {word!r} holds {''.join(bad)!r}: hiragana and ー only"]
    elif reading:
        return [f"{word!r} has no kanji, so no reading, got {reading!r}"]
    return []


def check(path):
    errors = []
    warnings = []

    with open(path, "rb") as f:
        raw = f.read()

    if raw.startswith(b"\xef\xbb\xbf"):
        errors.append("file starts with a UTF-8 BOM")
        raw = raw[3:]
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        return [f"file is not valid UTF-8: {e}"], warnings, []
    if "\r" in text:
        errors.append("file contains CR characters (line endings must be LF)")
    if not text.endswith("\n"):
        errors.append("file does not end with a line break")
    elif text.endswith("\n\n"):
        errors.append("file ends with a blank line")

    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if not lines:
        return errors + ["file is empty"], warnings, []
    if lines[0] != HEADER:
        errors.append(f"line 1: header must be {HEADER!r}, got {lines[0]!r}")

    questions = []  # (key, category, word1, word2, child)
    seen_pairs = {}
    for lineno, line in enumerate(lines[1:], start=2):
        key = lineno - 1
        where = f"line {lineno} (key {key})"
        if line.strip() == "":
            errors.append(f"{where}: blank line")
            continue
        fields = line.split(",")
        if len(fields) != 6:
            errors.append(f"{where}: expected 6 fields, got {len(fields)}: {line!r}")
            continue
        category, w1, w2, flag, r1, r2 = fields
        for w, r in ((w1, r1), (w2, r2)):
            errors.extend(f"{where}: {problem}" for problem in reading_problems(w, r))
        if category not in CATEGORIES:
            errors.append(f"{where}: unknown category {category!r}")
        if flag not in ("0", "1"):
            errors.append(f"{where}: child flag must be 0 or 1, got {flag!r}")
        for w in (w1, w2):
            if w == "":
                errors.append(f"{where}: empty word")
            elif w != w.strip():
                errors.append(f"{where}: word has leading/trailing space: {w!r}")
            if '"' in w:
                errors.append(f"{where}: word contains a quote: {w!r}")
        if w1 and w1 == w2:
            errors.append(f"{where}: both words are {w1!r}")
        elif w1 and w2 and (w1 in w2 or w2 in w1):
            warnings.append(f"{where}: one word contains the other: {w1}/{w2}")
        if category in ADULT_ONLY and flag == "1":
            errors.append(f"{where}: {category} pair must not be flagged for children")
        pair = frozenset((w1, w2))
        if pair in seen_pairs:
            errors.append(f"{where}: pair {w1}/{w2} already used at key {seen_pairs[pair]}")
        else:
            seen_pairs[pair] = key
        questions.append((key, category, w1, w2, flag == "1"))

    if len(questions) != QUESTIONS:
        errors.append(f"{len(questions)} questions, the bank must hold exactly {QUESTIONS}")

    early = [q for q in questions if q[0] <= EARLY_KEYS]
    early_cats = collections.Counter(q[1] for q in early)
    for c in CATEGORIES:
        if early_cats[c] < EARLY_PER_CATEGORY:
            errors.append(
                f"category {c} has {early_cats[c]} questions among keys 1..{EARLY_KEYS},"
                f" need at least {EARLY_PER_CATEGORY}"
            )
    if sum(1 for q in early if q[4]) < EARLY_PER_CATEGORY:
        errors.append(f"too few child-friendly questions among keys 1..{EARLY_KEYS}")

    usage = collections.defaultdict(list)
    for q in questions:
        usage[q[2]].append(q[0])
        usage[q[3]].append(q[0])
    for word, keys in sorted(usage.items(), key=lambda kv: kv[1][0]):
        if len(keys) > MAX_PAIRS_PER_WORD:
            errors.append(
                f"word {word!r} is in {len(keys)} pairs (keys {', '.join(map(str, keys))}),"
                f" at most {MAX_PAIRS_PER_WORD} allowed"
            )

    for motif, pattern in MOTIFS.items():
        keys = [q[0] for q in questions if re.search(pattern, q[2]) or re.search(pattern, q[3])]
        if len(keys) > MAX_PAIRS_PER_MOTIF:
            errors.append(
                f"motif {motif!r} is in {len(keys)} pairs (keys {', '.join(map(str, keys))}),"
                f" at most {MAX_PAIRS_PER_MOTIF} allowed"
            )

    contrasts = {}
    for q in questions:
        c = contrast(q[2], q[3])
        if c is None:
            continue
        if c in contrasts:
            first = contrasts[c]
            warnings.append(
                f"key {q[0]}: {q[2]}/{q[3]} makes the same contrast as"
                f" key {first[0]}: {first[2]}/{first[3]}"
            )
        else:
            contrasts[c] = q

    return errors, warnings, questions


def pad(text, width):
    """Left-align text in a column, counting full-width characters as two."""
    used = sum(2 if unicodedata.east_asian_width(ch) in "WF" else 1 for ch in text)
    return text + " " * max(0, width - used)


def report(questions):
    total = len(questions)
    by_cat = collections.Counter(q[1] for q in questions)
    child_by_cat = collections.Counter(q[1] for q in questions if q[4])
    early = [q for q in questions if q[0] <= EARLY_KEYS]
    early_cat = collections.Counter(q[1] for q in early)
    early_child = collections.Counter(q[1] for q in early if q[4])
    print(f"{pad('category', 10)} {'all':>5} {'child':>6} {'<=' + str(EARLY_KEYS):>6} {'child':>6}")
    for c in CATEGORIES:
        print(f"{pad(c, 10)} {by_cat[c]:>5} {child_by_cat[c]:>6} {early_cat[c]:>6} {early_child[c]:>6}")
    child = sum(child_by_cat.values())
    share = 100.0 * child / total if total else 0.0
    print(f"total {total}, child-friendly {child} ({share:.1f}%)")


def main(argv):
    path = argv[1] if len(argv) > 1 else DEFAULT_PATH
    errors, warnings, questions = check(path)
    if questions:
        report(questions)
    for w in warnings:
        print(f"warning: {w}")
    for e in errors:
        print(f"error: {e}", file=sys.stderr)
    if errors:
        print(f"{len(errors)} problem(s) found in {path}", file=sys.stderr)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
