#!/usr/bin/env python3
"""Makes the game's typeface: the glyphs its own texts use, cut from a system font.

A CJK font holds some 65,000 glyphs; opening one costs the first picture about a
millisecond per weight, and its pages stay in memory. The game needs a few thousand: the
characters of its texts (word bank, captions, style sheet), ASCII, kana and the usual
punctuation. Anything else a player types (a rare kanji in a name, an emoji) still shows:
the toolkit falls back to the system's fonts glyph by glyph.

Two steps, so that editing a source file costs nothing unless it brings a new character:
  make_font.py chars OUT.txt TEXTFILE...       writes the character set (only if it changed)
  make_font.py cut SOURCE INDEX STYLE CHARS.txt OUT.otf
The cut font is renamed ("Oddword Sans"); its copyright and licence records stay in it.
It also gains an empty glyph of no width for the word joiner (U+2060), which the game puts
between the characters of a phrase to keep it on one line: the source font has none, so each
text holding one made the toolkit open a fallback font (DejaVu Sans) for every size and
weight it was drawn in, only to draw nothing.
Needs fontTools (Debian: python3-fonttools)."""
import sys

FAMILY = "Oddword Sans"

# Always in: printable ASCII, Latin-1 punctuation and letters, general punctuation, CJK
# symbols, hiragana, katakana, full- and half-width forms.
RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x2010, 0x205E), (0x3000, 0x30FF), (0xFF01, 0xFF9F)]

# Invisible characters the game's texts hold, which the cut maps to an empty glyph of no
# width where the source font has none.
INVISIBLE = [0x2060]  # WORD JOINER


def collect(out_path, text_paths):
    chars = set()
    for path in text_paths:
        with open(path, encoding="utf-8", errors="ignore") as f:
            chars.update(f.read())
    for lo, hi in RANGES:
        chars.update(chr(c) for c in range(lo, hi + 1))
    text = "".join(sorted(c for c in chars if c.isprintable()))
    try:
        with open(out_path, encoding="utf-8") as f:
            if f.read() == text:
                return  # unchanged: the cut step need not run again
    except FileNotFoundError:
        pass
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(text)


def add_invisible(font, codes):
    """Maps each of `codes` that the font lacks to one new empty glyph of no advance (in a
    CFF font, CID-keyed as Noto Sans CJK is, or one of TrueType outlines)."""
    cmap = font.getBestCmap()
    codes = [c for c in codes if c not in cmap]
    if not codes:
        return
    order = font.getGlyphOrder()
    if "glyf" in font:
        from fontTools.ttLib.tables._g_l_y_f import Glyph

        name = next(f"uni{c:04X}" for c in codes)
        font.setGlyphOrder(order + [name])
        font["glyf"].glyphOrder = font.getGlyphOrder()
        font["glyf"][name] = Glyph()
        _map_empty_glyph(font, name, codes)
        return
    from fontTools.misc.psCharStrings import T2CharString

    cff = font["CFF "].cff
    top = cff.topDictIndex[0]
    # A CID of the source font that the cut does not hold: the new glyph's name.
    taken = set(order)
    name = next(f"cid{cid:05d}" for cid in range(1, 65535) if f"cid{cid:05d}" not in taken)
    # The new glyph takes the space's font dict, so its width is read against the same
    # nominal width.
    fd_index = top.FDSelect[order.index(cmap[0x20])] if hasattr(top, "FDSelect") else 0
    private = top.FDArray[fd_index].Private if hasattr(top, "FDArray") else top.Private
    program = ["endchar"] if getattr(private, "defaultWidthX", 0) == 0 else [-getattr(private, "nominalWidthX", 0), "endchar"]
    charstrings = top.CharStrings
    charstrings.charStringsIndex.append(T2CharString(program=program, private=private, globalSubrs=cff.GlobalSubrs))
    charstrings.charStrings[name] = len(charstrings.charStringsIndex) - 1
    if hasattr(top, "FDSelect"):
        top.FDSelect.gidArray.append(fd_index)
    top.charset.append(name)
    top.numGlyphs = len(top.charset)
    font.setGlyphOrder(order + [name])
    _map_empty_glyph(font, name, codes)


def _map_empty_glyph(font, name, codes):
    font["hmtx"].metrics[name] = (0, 0)
    if "vmtx" in font:
        font["vmtx"].metrics[name] = (0, 0)
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap.update({c: name for c in codes})


def cut(source, index, style, chars_path, out_path):
    from fontTools import subset
    from fontTools.ttLib import TTFont

    with open(chars_path, encoding="utf-8") as f:
        text = f.read()
    font = TTFont(source, fontNumber=index)
    options = subset.Options()
    options.name_IDs = ["*"]  # keeps the copyright (0) and licence (13, 14) records
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    add_invisible(font, INVISIBLE)

    postscript = "OddwordSans-" + style
    full = FAMILY if style == "Regular" else f"{FAMILY} {style}"
    for record in font["name"].names:
        if record.nameID in (1, 16):
            record.string = FAMILY
        elif record.nameID in (2, 17):
            record.string = style
        elif record.nameID == 4:
            record.string = full
        elif record.nameID in (3, 6):
            record.string = postscript
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [postscript]
        top = cff.topDictIndex[0]
        top.FamilyName = FAMILY
        top.FullName = full
    font.save(out_path)


def main(argv):
    if len(argv) >= 3 and argv[1] == "chars":
        collect(argv[2], argv[3:])
    elif len(argv) == 7 and argv[1] == "cut":
        cut(argv[2], int(argv[3]), argv[4], argv[5], argv[6])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
