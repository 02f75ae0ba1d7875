#!/usr/bin/env python3
"""Checks a cut of the game's typeface against the texts the game shows beside its code.

  make_font_test.py CUT.otf SOURCE INDEX TEXT_FOLDER...

Every character of the files in the folders (the help and privacy pages, the house-ad record,
the word bank) that the source font draws must be in the cut: one that is not is drawn from
another typeface, and opens that font's file for it. The word joiner between the characters
of a phrase must map to an empty glyph of no width, or every phrase opens a fallback font to
draw nothing. Exits 77 (skipped) without fontTools."""
import os
import sys

try:
    from fontTools.ttLib import TTFont
except ImportError:
    print("fontTools missing: skipped")
    sys.exit(77)

WORD_JOINER = 0x2060


def texts(folders):
    for folder in folders:
        for dirpath, _, names in os.walk(folder):
            for name in sorted(names):
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="ignore") as f:
                    yield path, f.read()


def main(argv):
    if len(argv) < 5:
        sys.exit(__doc__)
    cut = TTFont(argv[1])
    source = TTFont(argv[2], fontNumber=int(argv[3]), lazy=True)
    have = cut.getBestCmap()
    drawable = source.getBestCmap()
    failures = []
    for path, text in texts(argv[4:]):
        missing = sorted({c for c in text if ord(c) in drawable and ord(c) not in have})
        if missing:
            failures.append(f"{path}: not in the cut: {''.join(missing)}")
    glyph = have.get(WORD_JOINER)
    if glyph is None:
        failures.append("the word joiner (U+2060) has no glyph")
    else:
        if cut["hmtx"][glyph][0] != 0:
            failures.append(f"the word joiner's glyph is {cut['hmtx'][glyph][0]} units wide")
        if "glyf" in cut:
            empty = cut["glyf"][glyph].numberOfContours == 0
        else:
            charstring = cut["CFF "].cff.topDictIndex[0].CharStrings[glyph]
            charstring.decompile()
            empty = all(op == "endchar" for op in charstring.program if isinstance(op, str))
        if not empty:
            failures.append("the word joiner's glyph draws something")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
