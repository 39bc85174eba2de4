#!/usr/bin/python3
"""Builds the legacy-encoded Hindi font of the consent windows.

The consent windows draw Hindi in the legacy encoding that UnicodeToKruti
emits: Devanagari glyphs sit at Latin-1 and a few other codes, half forms and
vowel signs have codes of their own, marks follow the glyph they sit on with
no advance. No packaged font has that encoding, so this script makes one from
Noto Sans Devanagari (and Noto Sans for the Latin punctuation the encoding
keeps): for every code the converter's table can emit it takes the Devanagari
sequence that the table maps to that code, shapes it with HarfBuzz (hb-shape)
and draws the glyphs HarfBuzz chose, at the positions it gave them, into one
plain outline at that code.

Usage (Debian: python3-fonttools, libharfbuzz-bin, fonts-noto-core):
    tools/make_legacy_hindi_font.py [output.ttf]
The default output is assets/fonts/TwoHandsLegacyHindi.ttf. Both Noto fonts
are under the SIL Open Font License 1.1; so is the result (see the licence
file beside it).
"""

import json
import os
import re
import subprocess
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE_SOURCE = os.path.join(ROOT, "src/game/consent/text/UnicodeToKruti.cpp")
NOTO_DIR = "/usr/share/fonts/truetype/noto"
DEVANAGARI = os.path.join(NOTO_DIR, "NotoSansDevanagari-Regular.ttf")
LATIN = os.path.join(NOTO_DIR, "NotoSans-Regular.ttf")
FAMILY = "Two Hands Legacy Hindi"

BASE = "\u0915"  # KA: the consonant a lone mark is shaped on
ZWJ = "\u200D"
VIRAMA = "\u094D"

# Codes whose glyph the table does not give alone, or gives through a sequence
# that Noto draws as one ligature with its consonant: drawn from named glyphs.
NAMED = {
    "z": [("vattudeva", 0, 0)],  # subscript ra after a consonant
    "\u00AA": [("vattudeva", 0, 0)],  # the same after TTA, TTHA, DDA, DDHA, CHA
    "+": [("nuktadeva", 0, 0)],  # nukta after DDA, DDHA
}
# Codes that are marks found in a context: (text to shape, glyph of it that is not the code's).
CONTEXT = {
    "Z": ("\u0930\u094D\u0915", "kadeva"),  # reph (also the hook of II)
    "\u00EE": ("\u091F\u094D\u092F", "ttadeva"),  # ya after TTA, TTHA, DDA, DDHA, CHA
}
# Codes drawn from a sequence other than the first one the table gives them.
MEANING = {
    "j": "\u0930",  # RA (the table also maps RRA here)
    "u": "\u0928",  # NA (also NNNA)
    "&": "-",  # the hyphen (also the micro sign)
    "%": "\u0903",  # visarga (also candra E)
}
# Ligature features left out where a mark must stay a glyph of its own.
UNLIGATED = "-rkrf,-pres,-blws,-abvs,-psts,-akhn,-cjct,-liga"


def read_table():
    """The converter's rows: (Unicode sequence, legacy codes), in table order."""
    src = open(TABLE_SOURCE, encoding="utf-8").read()

    def array(name):
        body = src.split("UnicodeToKruti::" + name + " = {")[1].split("};")[0]
        rows = re.findall(r'u"((?:\\u[0-9A-Fa-f]{4})*)"', body)
        return ["".join(chr(int(h, 16)) for h in re.findall(r"\\u([0-9A-Fa-f]{4})", r)) for r in rows]

    one, two = array("array_one"), array("array_two")
    if len(one) != 170 or len(one) != len(two):
        sys.exit("the conversion table was not read: %d and %d rows" % (len(one), len(two)))
    return list(zip(one, two))


def emitted_codes(rows):
    """Every code the converter can write, with the sequence it stands for."""
    meaning = {}
    for unicode_seq, legacy in rows:
        # A row of one code (a trailing space aside) says what that code draws; the shortest wins.
        codes = legacy.rstrip(" ")
        if len(codes) == 1 and (codes not in meaning or len(unicode_seq) < len(meaning[codes])):
            meaning[codes] = unicode_seq.rstrip(" ")
    codes = {c for _, legacy in rows for c in legacy if c != " "}
    # The moved vowel sign I, the reph and the paired quotes.
    codes |= {"f", "Z", "^", "*", "\u00DF", "\u00DE"}
    meaning["f"] = "\u093F"
    meaning.update(MEANING)
    return {c: meaning.get(c) for c in sorted(codes)}


def shape(text, features=None):
    """HarfBuzz's glyphs for a text: (name, x, y, advance) with x, y the pen plus the offset."""
    cmd = ["hb-shape", "--output-format=json", "--no-clusters", DEVANAGARI, text]
    if features:
        cmd.insert(1, "--features=" + features)
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    pen, glyphs = 0, []
    for g in json.loads(out):
        glyphs.append((g["g"], pen + g["dx"], g["dy"], g["ax"]))
        pen += g["ax"]
    return glyphs


def is_mark(ch):
    cp = ord(ch)
    return 0x0900 <= cp <= 0x0903 or 0x093A <= cp <= 0x094F or 0x0951 <= cp <= 0x0957 or 0x0962 <= cp <= 0x0963


def without(glyphs, name):
    """The glyphs after `name`'s first one is taken out, placed from the pen after it (or from the
    first glyph when something stands before it, as the vowel sign I does)."""
    names = [g[0] for g in glyphs]
    if name not in names:
        sys.exit("'%s' is not among the glyphs %s" % (name, names))
    at = names.index(name)
    origin = glyphs[at][1] + glyphs[at][3] if at == 0 else glyphs[0][1]
    rest = glyphs[:at] + glyphs[at + 1 :]
    advance = sum(g[3] for g in rest)
    return [(n, x - origin, y) for n, x, y, _ in rest], advance


def devanagari_parts(code, seq, dev_glyphs):
    """The Noto Devanagari glyphs of one code with their offsets, and its advance; None when Noto
    Devanagari has no glyph for the sequence."""
    if code in NAMED:
        return NAMED[code], 0
    if code in CONTEXT:
        text, other = CONTEXT[code]
        return without(shape(text, UNLIGATED), other)
    if not all(ch in dev_glyphs for ch in seq):
        return None
    if is_mark(seq[0]):
        return without(shape(BASE + seq, UNLIGATED if len(seq) > 1 else None), "kadeva")
    if seq.endswith(VIRAMA):
        seq += ZWJ  # the half form, not the consonant with a visible virama
    glyphs = [g for g in shape(seq) if g[0] not in ("space", "uni200D")]
    if any(g[0] == "uni25CC" or g[0] == ".notdef" for g in glyphs):
        sys.exit("U+%04X: HarfBuzz could not shape %r" % (ord(code), seq))
    return [(n, x, y) for n, x, y, _ in glyphs], sum(g[3] for g in glyphs)


def draw(parts, glyph_set, scale, glyph_set_names):
    pen = TTGlyphPen(None)
    for name, dx, dy in parts:
        if name not in glyph_set_names:
            sys.exit("no glyph '%s'" % name)
        # Components are drawn out, so the glyph is one plain outline.
        recording = DecomposingRecordingPen(glyph_set)
        glyph_set[name].draw(recording)
        recording.replay(TransformPen(pen, (scale, 0, 0, scale, dx * scale, dy * scale)))
    return pen.glyph()


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets/fonts/TwoHandsLegacyHindi.ttf")
    dev = TTFont(DEVANAGARI)
    latin = TTFont(LATIN)
    dev_set, latin_set = dev.getGlyphSet(), latin.getGlyphSet()
    dev_names, latin_names = set(dev.getGlyphOrder()), set(latin.getGlyphOrder())
    dev_cmap, latin_cmap = dev.getBestCmap(), latin.getBestCmap()
    upm = dev["head"].unitsPerEm
    latin_scale = upm / latin["head"].unitsPerEm

    glyphs = {".notdef": TTGlyphPen(None).glyph(), "space": TTGlyphPen(None).glyph()}
    metrics = {".notdef": (dev["hmtx"][".notdef"][0], 0), "space": (dev["hmtx"]["space"][0], 0)}
    cmap = {0x20: "space"}
    dev_chars = {chr(c) for c in dev_cmap}
    for code, seq in emitted_codes(read_table()).items():
        if seq is None and code not in NAMED and code not in CONTEXT:
            sys.exit("U+%04X: the table gives no meaning for it" % ord(code))
        name = "legacy%04X" % ord(code)
        found = devanagari_parts(code, seq, dev_chars)
        if found is not None:
            parts, advance = found
            glyph = draw(parts, dev_set, 1.0, dev_names)
        else:
            # Latin punctuation and letters the encoding keeps (brackets, quotes, "x").
            if len(seq) != 1 or ord(seq) not in latin_cmap:
                sys.exit("U+%04X: neither Noto font draws %r" % (ord(code), seq))
            source = latin_cmap[ord(seq)]
            glyph = draw([(source, 0, 0)], latin_set, latin_scale, latin_names)
            advance = round(latin["hmtx"][source][0] * latin_scale)
        glyph.recalcBounds(None)
        glyphs[name] = glyph
        metrics[name] = (max(0, round(advance)), getattr(glyph, "xMin", 0) or 0)
        cmap[ord(code)] = name

    order = list(glyphs)
    fb = FontBuilder(upm, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    hhea = dev["hhea"]
    fb.setupHorizontalHeader(ascent=hhea.ascent, descent=hhea.descent)
    fb.setupNameTable(
        {
            "familyName": FAMILY,
            "styleName": "Regular",
            "uniqueFontIdentifier": FAMILY.replace(" ", "") + "-Regular",
            "fullName": FAMILY + " Regular",
            "psName": FAMILY.replace(" ", "") + "-Regular",
            "copyright": "Glyphs from Noto Sans Devanagari and Noto Sans, Copyright 2015-2020 Google LLC.",
            "licenseDescription": "This Font Software is licensed under the SIL Open Font License, Version 1.1.",
        }
    )
    os2 = dev["OS/2"]
    fb.setupOS2(
        sTypoAscender=os2.sTypoAscender,
        sTypoDescender=os2.sTypoDescender,
        sTypoLineGap=os2.sTypoLineGap,
        usWinAscent=os2.usWinAscent,
        usWinDescent=os2.usWinDescent,
    )
    fb.setupPost()
    os.makedirs(os.path.dirname(output), exist_ok=True)
    fb.save(output)
    print("%s: %d codes" % (output, len(cmap) - 1))


if __name__ == "__main__":
    main()
