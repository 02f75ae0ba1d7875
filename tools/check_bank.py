#!/usr/bin/env python3
"""Validate the built-in word-pair bank (assets/MasterData/question.csv).

Usage: python3 tools/check_bank.py [path/to/question.csv]

Exits with status 1 and one message per problem if any rule is broken.
Prints per-category counts and the share of child-friendly pairs.
"""

import collections
import os
import sys
import unicodedata

HEADER = "category,name1,name2,child"
CATEGORIES = ("一般", "食べ物", "学校", "オタク", "恋愛", "アダルト")
ADULT_ONLY = ("恋愛", "アダルト")
MIN_QUESTIONS = 1060
EARLY_KEYS = 888
WORD_REUSE_WARN = 3

DEFAULT_PATH = os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "assets", "MasterData", "question.csv"
)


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
        if len(fields) != 4:
            errors.append(f"{where}: expected 4 fields, got {len(fields)}: {line!r}")
            continue
        category, w1, w2, flag = fields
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
        if category in ADULT_ONLY and flag == "1":
            errors.append(f"{where}: {category} pair must not be flagged for children")
        pair = frozenset((w1, w2))
        if pair in seen_pairs:
            errors.append(
                f"{where}: pair {w1}/{w2} already used at key {seen_pairs[pair]}"
            )
        else:
            seen_pairs[pair] = key
        questions.append((key, category, w1, w2, flag == "1"))

    if len(questions) < MIN_QUESTIONS:
        errors.append(f"only {len(questions)} questions, need at least {MIN_QUESTIONS}")

    early = [q for q in questions if q[0] <= EARLY_KEYS]
    early_cats = collections.Counter(q[1] for q in early)
    for c in CATEGORIES:
        if early_cats[c] == 0:
            errors.append(f"category {c} has no question among keys 1..{EARLY_KEYS}")
    if not any(q[4] for q in early):
        errors.append(f"no child-friendly question among keys 1..{EARLY_KEYS}")

    usage = collections.Counter()
    for q in questions:
        usage[q[2]] += 1
        usage[q[3]] += 1
    for word, n in sorted(usage.items(), key=lambda kv: (-kv[1], kv[0])):
        if n > WORD_REUSE_WARN:
            warnings.append(f"word {word!r} appears in {n} pairs")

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
