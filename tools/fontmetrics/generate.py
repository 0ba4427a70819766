#!/usr/bin/python3
"""Generates the engine's built-in font data from real font files.

Writes three C++ sources into engine/text/:
  FontMetricsBuiltins.cpp  the 161 stamp fonts: bounding box and 256 widths by code,
                           with the tier and source of every entry (plan: sources.tsv)
  StandardFontsTable.cpp   the 14 standard fonts from the Core 14 AFM files
  FontAliasTable.cpp       the 51 font name aliases

See README.md beside this file for the packages it reads and how to run it.
It is a tool for developers; neither the build nor the tests run it.
"""

import argparse
import csv
import html
import json
import math
import os
import re
import subprocess
import sys
import unicodedata

from fontTools.pens.boundsPen import BoundsPen
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))

LIBERATION2 = "/usr/share/fonts/truetype/liberation2/"
LIBERATION1 = "/usr/share/fonts/truetype/liberation/"
URW = "/usr/share/fonts/opentype/urw-base35/"
WINE = "/usr/share/wine/fonts/"
DEJAVU = "/usr/share/fonts/truetype/dejavu/"
GELASIO = "npm:@fontsource/gelasio/files/gelasio-"
COMIC = "npm:@fontsource/comic-relief/files/comic-relief-"

# Font keys of sources.tsv -> the files that make up the font (web font subsets are merged, first file first).
FONT_FILES = {
    **{f"LiberationSans-{s}": [LIBERATION2 + f"LiberationSans-{s}.ttf"]
       for s in ("Regular", "Bold", "Italic", "BoldItalic")},
    **{f"LiberationSerif-{s}": [LIBERATION2 + f"LiberationSerif-{s}.ttf"]
       for s in ("Regular", "Bold", "Italic", "BoldItalic")},
    **{f"LiberationMono-{s}": [LIBERATION2 + f"LiberationMono-{s}.ttf"]
       for s in ("Regular", "Bold", "Italic", "BoldItalic")},
    **{f"LiberationSansNarrow-{s}": [LIBERATION1 + f"LiberationSansNarrow-{s}.ttf"]
       for s in ("Regular", "Bold", "Italic", "BoldItalic")},
    **{f"P052-{s}": [URW + f"P052-{s}.otf"] for s in ("Roman", "Bold", "Italic", "BoldItalic")},
    **{f"URWBookman-{s}": [URW + f"URWBookman-{s}.otf"]
       for s in ("Light", "Demi", "LightItalic", "DemiItalic")},
    **{f"URWGothic-{s}": [URW + f"URWGothic-{s}.otf"]
       for s in ("Book", "Demi", "BookOblique", "DemiOblique")},
    "C059-Roman": [URW + "C059-Roman.otf"],
    "Z003-MediumItalic": [URW + "Z003-MediumItalic.otf"],
    **{f"Gelasio-{s}": [GELASIO + f"latin-{w}.woff", GELASIO + f"latin-ext-{w}.woff"]
       for s, w in (("Regular", "400-normal"), ("Bold", "700-normal"), ("Italic", "400-italic"),
                    ("BoldItalic", "700-italic"))},
    **{f"ComicRelief-{s}": [COMIC + f"latin-{w}.woff", COMIC + f"latin-ext-{w}.woff"]
       for s, w in (("Regular", "400-normal"), ("Bold", "700-normal"))},
    "Tahoma-Regular": [WINE + "tahoma.ttf"],
    "Tahoma-Bold": [WINE + "tahomabd.ttf"],
    "Marlett": [WINE + "marlett.ttf"],
    **{k: [DEJAVU + k + ".ttf"]
       for k in ("DejaVuSans", "DejaVuSans-Bold", "DejaVuSans-Oblique", "DejaVuSans-BoldOblique")},
}

# When a font has no glyph for a character, the glyph of a character that fonts draw with the same
# advance stands in for it (soft hyphen as hyphen, no-break space as space, the double dagger as the
# dagger, spacing accents as the acute accent).
FALLBACKS = {0x00AD: 0x002D, 0x00A0: 0x0020, 0x2021: 0x2020, 0x00AF: 0x00B4, 0x02C6: 0x00B4,
             0x02DC: 0x00B4}

# Rows whose values are fixed data of this product (bounding box; widths of codes 0, 32, 65, 97, 128,
# 146 and 160). Where a source gives something else, these values win and the entry says so.
# notdef: the width of code 0 is the width a font gives every code it has no glyph for, so an
# override of code 0 applies to every code that took the .notdef width.
REFERENCE_CODES = (0, 32, 65, 97, 128, 146, 160)
REFERENCE_ROWS = {
    "Arial": ((-46, -210, 1000, 896), (750, 278, 667, 556, 556, 222, 278)),
    "TimesNewRoman": ((-77, -216, 1009, 896), (778, 250, 722, 444, 500, 333, 250)),
    "CourierNew": ((-13, -274, 638, 783), (600, 600, 600, 600, 600, 600, 600)),
    "Helvetica": ((-166, -225, 1000, 931), (600, 278, 667, 556, 600, 600, 600)),
    "Algerian": ((-188, -224, 1017, 888), (250, 250, 757, 757, 587, 220, 250)),
}

TIERS = ("exact", "metric", "measured", "approximate", "substitute")

STANDARD_FONTS = ("Courier", "Courier-Bold", "Courier-BoldOblique", "Courier-Oblique", "Helvetica",
                  "Helvetica-Bold", "Helvetica-BoldOblique", "Helvetica-Oblique", "Symbol",
                  "Times-Bold", "Times-BoldItalic", "Times-Italic", "Times-Roman", "ZapfDingbats")

ALIASES = """\
Arial Helvetica; Arial,Bold Helvetica-Bold; Arial,BoldItalic Helvetica-BoldOblique;
Arial,Italic Helvetica-Oblique; Arial-Bold Helvetica-Bold; Arial-BoldItalic Helvetica-BoldOblique;
Arial-BoldItalicMT Helvetica-BoldOblique; Arial-BoldMT Helvetica-Bold; Arial-Italic Helvetica-Oblique;
Arial-ItalicMT Helvetica-Oblique; ArialMT Helvetica; Courier,Bold Courier-Bold;
Courier,BoldItalic Courier-BoldOblique; Courier,Italic Courier-Oblique; CourierNew Courier;
CourierNew,Bold Courier-Bold; CourierNew,BoldItalic Courier-BoldOblique; CourierNew,Italic Courier-Oblique;
CourierNew-Bold Courier-Bold; CourierNew-BoldItalic Courier-BoldOblique; CourierNew-Italic Courier-Oblique;
CourierNewPS-BoldItalicMT Courier-BoldOblique; CourierNewPS-BoldMT Courier-Bold;
CourierNewPS-ItalicMT Courier-Oblique; CourierNewPSMT Courier; Helvetica,Bold Helvetica-Bold;
Helvetica,BoldItalic Helvetica-BoldOblique; Helvetica,Italic Helvetica-Oblique;
Helvetica-BoldItalic Helvetica-BoldOblique; Helvetica-Italic Helvetica-Oblique; Symbol,Bold Symbol;
Symbol,BoldItalic Symbol; Symbol,Italic Symbol; TimesNewRoman Times-Roman; TimesNewRoman,Bold Times-Bold;
TimesNewRoman,BoldItalic Times-BoldItalic; TimesNewRoman,Italic Times-Italic; TimesNewRoman-Bold Times-Bold;
TimesNewRoman-BoldItalic Times-BoldItalic; TimesNewRoman-Italic Times-Italic; TimesNewRomanPS Times-Roman;
TimesNewRomanPS-Bold Times-Bold; TimesNewRomanPS-BoldItalic Times-BoldItalic;
TimesNewRomanPS-BoldItalicMT Times-BoldItalic; TimesNewRomanPS-BoldMT Times-Bold;
TimesNewRomanPS-Italic Times-Italic; TimesNewRomanPS-ItalicMT Times-Italic; TimesNewRomanPSMT Times-Roman;
TimesNewRomanPSMT,Bold Times-Bold; TimesNewRomanPSMT,BoldItalic Times-BoldItalic;
TimesNewRomanPSMT,Italic Times-Italic"""


def fail(message):
    sys.exit("generate.py: " + message)


def round_half_up(value):
    return int(math.floor(value + 0.5))


def cp1252_char(code):
    """The Unicode character of a Windows-1252 code, or None for the five codes it leaves empty."""
    try:
        return bytes([code]).decode("cp1252")
    except UnicodeDecodeError:
        return None


# ---------------------------------------------------------------------------------------------
# TrueType / OpenType fonts


class Sfnt:
    """One font made of one or more files (the subsets of a web font), scaled to 1000 units an em."""

    def __init__(self, key, npm_dir):
        if key not in FONT_FILES:
            fail(f"unknown font key {key}")
        self.key = key
        self.parts = []
        for path in FONT_FILES[key]:
            if path.startswith("npm:"):
                path = os.path.join(npm_dir, "node_modules", path[4:])
            if not os.path.exists(path):
                fail(f"missing font file {path} (see README.md)")
            font = TTFont(path)
            self.parts.append((font, font.getGlyphSet(), font["head"].unitsPerEm))
        self.files = FONT_FILES[key]

    def _scaled(self, value, upem):
        return round_half_up(value * 1000 / upem)

    def glyph(self, codepoint, symbol=False):
        """(part index, glyph name) of a Unicode character, or None."""
        for index, (font, _, _) in enumerate(self.parts):
            if symbol:
                table = font["cmap"].getcmap(3, 0)
                cmap = table.cmap if table else {}
            else:
                cmap = font.getBestCmap() or {}
            if codepoint in cmap:
                return index, cmap[codepoint]
        return None

    def advance(self, found):
        index, name = found
        font, _, upem = self.parts[index]
        return self._scaled(font["hmtx"][name][0], upem)

    def notdef_width(self):
        font, _, upem = self.parts[0]
        return self._scaled(font["hmtx"][font.getGlyphOrder()[0]][0], upem)

    def bounds(self, found):
        index, name = found
        _, glyphs, upem = self.parts[index]
        pen = BoundsPen(glyphs)
        glyphs[name].draw(pen)
        if pen.bounds is None:
            return None
        return tuple(self._scaled(v, upem) for v in pen.bounds)

    def description(self):
        return ", ".join(os.path.basename(p) for p in self.files)


def sfnt_metrics(font, symbol=False):
    """Widths of codes 0-255 by Windows-1252 (or by the symbol cmap at U+F000 + code), the set of codes
    that took the .notdef width, the derived codes, and the box of the glyphs that codes 32-255 reach."""
    widths, notdef_codes, derived, boxes = [], set(), {}, []
    for code in range(256):
        char = chr(0xF000 + code) if symbol else cp1252_char(code)
        found = font.glyph(ord(char), symbol) if char else None
        if found is not None and code >= 32:
            box = font.bounds(found)
            if box:
                boxes.append(box)
        if found is None and char and ord(char) in FALLBACKS:
            found = font.glyph(FALLBACKS[ord(char)], symbol)
            if found is not None:
                derived[code] = f"U+{FALLBACKS[ord(char)]:04X}"
        if found is None:
            widths.append(font.notdef_width())
            notdef_codes.add(code)
        else:
            widths.append(font.advance(found))
    return widths, notdef_codes, derived, union_box(boxes)


def union_box(boxes):
    return (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes),
            max(b[3] for b in boxes))


# ---------------------------------------------------------------------------------------------
# AFM files


class Afm:
    def __init__(self, path):
        self.path = path
        self.glyphs = []  # (code, name, width) in file order
        self.ascender = self.descender = None
        self.copyright = ""
        with open(path, encoding="latin-1") as f:
            for line in f:
                line = line.strip()
                key, _, rest = line.partition(" ")
                if key == "FontBBox":
                    self.bbox = tuple(int(v) for v in rest.split())
                elif key == "Ascender":
                    self.ascender = int(rest)
                elif key == "Descender":
                    self.descender = int(rest)
                elif key == "Notice":
                    self.copyright = rest.strip()
                elif key == "EncodingScheme":
                    self.encoding = rest.strip()
                elif key == "C":
                    self.glyphs.append(self._char_metrics(line))

    @staticmethod
    def _char_metrics(line):
        fields = dict(part.strip().split(" ", 1) for part in line.split(";") if part.strip())
        return int(fields["C"]), fields["N"].strip(), int(fields["WX"])

    def by_code(self, empty_width):
        widths = [empty_width] * 256
        for code, _, width in self.glyphs:
            if 0 <= code <= 255:
                widths[code] = width
        return widths


def load_afms(afm_dir):
    afms = {}
    for name in STANDARD_FONTS:
        path = os.path.join(afm_dir, name + ".afm")
        if not os.path.exists(path):
            fail(f"missing {path} (see README.md)")
        afms[name] = Afm(path)
    notice = os.path.join(afm_dir, "MustRead.html")
    if not os.path.exists(notice):
        fail(f"missing {notice}: the AFM data may not be used without it")
    with open(notice, encoding="latin-1") as f:
        text = re.sub(r"<font color=\"white\">.*?</font>", "", f.read())
    paragraph = html.unescape(re.search(r"<td width=\"300\">(.*?)</td>", text, re.S).group(1)).strip()
    return afms, " ".join(paragraph.split())


# ---------------------------------------------------------------------------------------------
# Width tables measured from fonts that are not available here


def measured_table(table_name, npm_dir):
    """Widths in thousandths of an em by Unicode code point, from an npm package's width table."""
    source, _, rest = table_name.partition(":")
    modules = os.path.join(npm_dir, "node_modules")
    if source == "anafanafo":
        path = os.path.join(modules, "anafanafo", "data", rest + ".json")
        px = float(re.search(r"(\d+)px", rest).group(1))
        table = {}
        for first, last, width in json.load(open(path)):
            for codepoint in range(first, last + 1):
                if width > 0:  # zero marks a character the table does not know
                    table[codepoint] = round_half_up(width * 1000 / px)
        return table, f"anafanafo data/{rest}.json"
    if source == "spw":
        family, variant = rest.rsplit(":", 1)
        family = family.replace("_", " ")
        script = ("const m = require(process.argv[1]);"
                  "process.stdout.write(JSON.stringify(m[process.argv[2]]));")
        path = os.path.join(modules, "string-pixel-width", "lib", "widthsMap.js")
        data = json.loads(subprocess.check_output(["node", "-e", script, path, family]))
        table = {ord(char): widths[int(variant)] * 10 for char, widths in data.items()}
        return table, f"string-pixel-width lib/widthsMap.js \"{family}\" variant {variant}"
    fail(f"unknown width table {table_name}")


def measured_metrics(table, base):
    """Widths by Windows-1252 from a measured table; codes it lacks are derived: a fallback character,
    then the base letter of an accented letter, then the base font's width scaled by the ratio of the
    two fonts' printable ASCII widths. The box is the base font's, scaled the same way across."""
    base_widths, base_notdef, _, base_box = sfnt_metrics(base)
    ascii_codes = range(32, 127)
    scale = sum(table[c] for c in ascii_codes) / sum(base_widths[c] for c in ascii_codes)
    widths, derived, notdef_codes = [], {}, set()
    for code in range(256):
        char = cp1252_char(code)
        point = ord(char) if char else None
        letter = unicodedata.normalize("NFD", char)[0] if char else None
        if point in table:
            widths.append(table[point])
        elif point in FALLBACKS and FALLBACKS[point] in table:
            widths.append(table[FALLBACKS[point]])
            derived[code] = f"U+{FALLBACKS[point]:04X}"
        elif letter and letter != char and letter.isascii() and ord(letter) in table:
            widths.append(table[ord(letter)])
            derived[code] = f"base letter {letter}"
        else:
            widths.append(round_half_up(base_widths[code] * scale))
            derived[code] = "scaled base font"
            if code in base_notdef:
                notdef_codes.add(code)
    box = (round_half_up(base_box[0] * scale), base_box[1], round_half_up(base_box[2] * scale), base_box[3])
    return widths, notdef_codes, derived, box, scale


# ---------------------------------------------------------------------------------------------
# The plan


class Entry:
    def __init__(self, row):
        self.name, self.tier, self.method, arguments, self.source, note = row
        if self.tier not in TIERS:
            fail(f"{self.name}: unknown tier {self.tier}")
        self.args = dict(a.split("=", 1) if "=" in a else (a, "") for a in arguments.split())
        self.notes = [note] if note else []
        self.widths = self.box = None
        self.notdef_codes = set()


def parse_box(text):
    return tuple(int(v) for v in text.split(","))


def build_entry(entry, afms, npm_dir, fonts):
    def font(key):
        if key not in fonts:
            fonts[key] = Sfnt(key, npm_dir)
        return fonts[key]

    args = entry.args
    if entry.method == "afm":
        afm = afms[args["font"]]
        entry.widths, entry.box = afm.by_code(600), afm.bbox
        entry.data = f"{os.path.basename(afm.path)}: widths by the font's own codes, 600 where it has none"
    elif entry.method in ("sfnt", "sfnt-symbol"):
        sfnt = font(args["font"])
        entry.widths, entry.notdef_codes, derived, entry.box = sfnt_metrics(sfnt, entry.method == "sfnt-symbol")
        how = "by the symbol cmap at U+F000+code" if entry.method == "sfnt-symbol" else "by Windows-1252"
        entry.data = f"{sfnt.description()}: advance widths {how}, box of the glyphs of codes 32-255"
        note_derived(entry, derived)
    elif entry.method == "measured":
        table, what = measured_table(args["table"], npm_dir)
        base = font(args["base"])
        entry.widths, entry.notdef_codes, derived, entry.box, scale = measured_metrics(table, base)
        entry.data = (f"{what}; other codes and the box from {base.description()} "
                      f"scaled by {scale:.4f} across")
        note_derived(entry, derived)
    elif entry.method == "fixed":
        width = int(args["width"])
        entry.widths, entry.box = [width] * 256, parse_box(args["box"])
        entry.data = f"every code {width}, box {' '.join(map(str, entry.box))}"
        if "table" in args:
            table, what = measured_table(args["table"], npm_dir)
            for code in range(256):
                char = cp1252_char(code)
                if char and ord(char) in table:
                    entry.widths[code] = table[ord(char)]
            entry.data = f"{what} for the codes it has; every other code {width}; box {' '.join(map(str, entry.box))}"
    else:
        fail(f"{entry.name}: unknown method {entry.method}")
    if "caps" in args:
        apply_capitals(entry)


def note_derived(entry, derived):
    if not derived:
        return
    groups = {}
    for code, how in sorted(derived.items()):
        groups.setdefault(how, []).append(code)
    entry.notes.append("derived: " + "; ".join(f"{compact(codes)} <- {how}" for how, codes in groups.items()))


def compact(codes):
    runs, start = [], None
    for i, code in enumerate(codes):
        if start is None:
            start = code
        if i + 1 == len(codes) or codes[i + 1] != code + 1:
            runs.append(str(start) if start == code else f"{start}-{code}")
            start = None
    return ",".join(runs)


def apply_capitals(entry):
    """A face with capitals only draws every lowercase letter as its capital."""
    changed = []
    for code in range(256):
        char = cp1252_char(code)
        if not char or not char.islower():
            continue
        upper = char.upper()
        try:
            upper_code = upper.encode("cp1252")
        except UnicodeEncodeError:
            continue
        if len(upper_code) == 1:
            entry.widths[code] = entry.widths[upper_code[0]]
            changed.append(code)
    entry.notes.append(f"capitals only: lowercase codes {compact(changed)} take their capital's width")


def apply_reference_row(entry):
    if entry.name not in REFERENCE_ROWS:
        return
    box, widths = REFERENCE_ROWS[entry.name]
    changes = []
    if tuple(entry.box) != box:
        changes.append(f"box {' '.join(map(str, entry.box))} -> {' '.join(map(str, box))}")
        entry.box = box
    if entry.widths[0] != widths[0] and 0 in entry.notdef_codes:
        old = entry.widths[0]
        for code in entry.notdef_codes:
            entry.widths[code] = widths[0]
        changes.append(f".notdef width {old} -> {widths[0]} (codes {compact(sorted(entry.notdef_codes))})")
    for code, width in zip(REFERENCE_CODES, widths):
        if entry.widths[code] != width:
            changes.append(f"code {code} {entry.widths[code]} -> {width}")
            entry.widths[code] = width
    if changes:
        entry.notes.append("set to this product's reference row: " + "; ".join(changes))
        entry.overridden = changes


def load_plan():
    with open(os.path.join(HERE, "sources.tsv"), newline="") as f:
        rows = list(csv.reader(f, delimiter="\t"))
    entries = [Entry(row) for row in rows[1:]]
    if len(entries) != 161 or len({e.name for e in entries}) != 161:
        fail("sources.tsv must list 161 distinct names")
    return entries


# ---------------------------------------------------------------------------------------------
# Output


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def comment_lines(text, width=106, prefix="// "):
    words, lines, line = text.split(), [], ""
    for word in words:
        if line and len(line) + 1 + len(word) > width:
            lines.append(prefix + line)
            line = word
        else:
            line = f"{line} {word}" if line else word
    if line:
        lines.append(prefix + line)
    return lines


def header(what, extra=()):
    lines = ["// clang-format off"] + ["// " + line for line in what.split("\n")] + [
        "//",
        "// Generated by tools/fontmetrics/generate.py; do not edit by hand. To change a value, change the",
        "// generator or its plan (tools/fontmetrics/sources.tsv) and run it again: see tools/fontmetrics/README.md.",
        "//",
    ]
    lines += ["// " + line if line else "//" for line in extra]
    return lines


def afm_notice_lines(afms, notice):
    lines = ["", "The values of the standard fonts come from Adobe's Core 14 AFM files (1997), as shipped in",
             "Debian's libpdfbox2-java. Modified: the AFM files were converted to C++ tables by the generator",
             "above. Their copyright notices and the note that accompanies them:", ""]
    for notice_line in sorted({a.copyright for a in afms.values()}):
        lines += [x[3:] for x in comment_lines(notice_line)]
    lines.append("")
    lines += [x[3:] for x in comment_lines(notice)]
    return lines


TIER_ENUM = {"exact": "Exact", "metric": "Metric", "measured": "Measured", "approximate": "Approximate",
             "substitute": "Substitute"}


def write_builtins(entries, afms, notice, path):
    out = header("The 161 built-in stamp fonts: bounding box and the widths of codes 0-255, in thousandths of an em.",
                 ["Tiers: exact (the font's own widths), metric (a metric-compatible font), measured (measured",
                  "from the real font, gaps derived), approximate (a related font), substitute (a stand-in of",
                  "similar style; no honest source exists here).",
                  "The standard-font-named entries hold widths by the font's own codes (StandardEncoding for",
                  "the Latin ones, the built-in encoding for ZapfDingbats) with 600 where it has none; all",
                  "other entries by Windows-1252."] + afm_notice_lines(afms, notice))
    out += ["", '#include "engine/text/FontMetrics.h"', "", "namespace quillon {", "", "namespace {", "",
            f"constexpr std::array<FontMetrics, {len(entries)}> kBuiltins = {{{{"]
    for entry in entries:
        out.append(f"    // {entry.name} ({entry.tier}): {entry.source}")
        out += comment_lines("data: " + entry.data, prefix="    //   ")
        for note in entry.notes:
            out += comment_lines(note, prefix="    //   ")
        out.append(f"    {{{cpp_string(entry.name)},")
        out.append(f"     {{{', '.join(map(str, entry.box))}}},")
        out.append("     {{")
        for row in range(0, 256, 16):
            values = ", ".join(f"{w:4d}" for w in entry.widths[row:row + 16])
            out.append(f"      {values},")
        out.append("     }},")
        out.append(f"     FontMetricsTier::{TIER_ENUM[entry.tier]},")
        out.append(f"     {cpp_string(entry.source)}}},")
    out += ["}};", "", "}  // namespace", "",
            "std::span<const FontMetrics> builtinFontMetrics() { return kBuiltins; }", "",
            "}  // namespace quillon", ""]
    write(path, out)


ENCODING_ENUM = {"AdobeStandardEncoding": "StandardFontEncoding::Standard"}


def write_standard_fonts(afms, notice, path):
    out = header("The 14 standard fonts: ascent, descent, bounding box, default encoding and the advance\n"
                 "width of every glyph by name (sorted byte-wise for binary search).",
                 ["Symbol and ZapfDingbats have no Ascender/Descender lines: the top and bottom of their box stand in.",
                  ] + afm_notice_lines(afms, notice))
    out += ["", '#include "engine/text/StandardFont.h"', "", "#include <array>", "", "namespace quillon {", "",
            "namespace {", ""]
    for name in STANDARD_FONTS:
        afm = afms[name]
        glyphs = sorted((n.encode("latin-1"), w) for _, n, w in afm.glyphs)
        if len({n for n, _ in glyphs}) != len(glyphs):
            fail(f"{name}: a glyph name occurs twice")
        out.append(f"constexpr std::array<StandardGlyphWidth, {len(glyphs)}> k{ident(name)} = {{{{")
        line = "   "
        for glyph, width in glyphs:
            item = f" {{{cpp_string(glyph.decode('latin-1'))}, {width}}},"
            if len(line) + len(item) > 110:
                out.append(line)
                line = "   "
            line += item
        out += [line, "}};", ""]
    out.append("constexpr std::array<StandardFont, 14> kStandardFonts = {{")
    for name in STANDARD_FONTS:
        afm = afms[name]
        encoding = ENCODING_ENUM.get(afm.encoding, f"StandardFontEncoding::{ident(name)}")
        ascent = afm.ascender if afm.ascender is not None else afm.bbox[3]
        descent = afm.descender if afm.descender is not None else afm.bbox[1]
        out.append(f"    {{{cpp_string(name)}, {encoding}, {ascent}, {descent}, "
                   f"{{{', '.join(map(str, afm.bbox))}}}, k{ident(name)}}},")
    out += ["}};", "", "}  // namespace", "",
            "std::span<const StandardFont> standardFonts() { return kStandardFonts; }", "",
            "}  // namespace quillon", ""]
    write(path, out)


def ident(name):
    return re.sub(r"[^A-Za-z0-9]", "", name)


def write_aliases(path):
    pairs = [tuple(item.split()) for item in ALIASES.replace("\n", " ").split(";")]
    if len(pairs) != 51:
        fail("the alias table must have 51 pairs")
    ordered = sorted(pairs, key=lambda p: p[0].encode())
    if ordered != pairs:
        fail("the alias table is not sorted byte-wise")
    for _, target in pairs:
        if target not in STANDARD_FONTS:
            fail(f"alias target {target} is not a standard font")
    out = header("Font name aliases: common names of the standard fonts, sorted byte-wise by alias.",
                 ["The pairs are this product's own list; the generator checks their order and targets."])
    out += ["", '#include "engine/text/FontAlias.h"', "", "#include <array>", "", "namespace quillon {", "",
            "namespace {", "", f"constexpr std::array<FontAlias, {len(pairs)}> kAliases = {{{{"]
    out += [f"    {{{cpp_string(a)}, {cpp_string(t)}}}," for a, t in pairs]
    out += ["}};", "", "}  // namespace", "", "std::span<const FontAlias> fontAliases() { return kAliases; }", "",
            "}  // namespace quillon", ""]
    write(path, out)


def write(path, lines):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))
    print(f"wrote {os.path.relpath(path, REPO)}")


def compare(entries, path):
    """Prints where the generated rows differ from a table of expected boxes and reference widths."""
    with open(path, newline="") as f:
        rows = {r[0]: r for r in csv.reader(f, delimiter="\t")}
    for entry in entries:
        row = rows.get(entry.name)
        if not row:
            continue
        box = tuple(int(v) for v in row[4].split())
        widths = tuple(int(v) for v in row[5].split(","))
        got = tuple(entry.widths[c] for c in REFERENCE_CODES)
        if box != tuple(entry.box) or widths != got:
            print(f"differs {entry.name}: box {box} vs {tuple(entry.box)}; widths {widths} vs {got}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--afm-dir", required=True, help="folder holding the 14 Core AFM files and MustRead.html")
    parser.add_argument("--npm-dir", required=True, help="folder where the npm packages were installed")
    parser.add_argument("--out-dir", default=os.path.join(REPO, "engine", "text"))
    parser.add_argument("--compare", help="a TSV of expected rows to report differences against")
    options = parser.parse_args()

    afms, notice = load_afms(options.afm_dir)
    entries, fonts = load_plan(), {}
    for entry in entries:
        build_entry(entry, afms, options.npm_dir, fonts)
        apply_reference_row(entry)
        if len(entry.widths) != 256 or any(not 0 <= w <= 32767 for w in entry.widths):
            fail(f"{entry.name}: widths out of range")
    write_builtins(entries, afms, notice, os.path.join(options.out_dir, "FontMetricsBuiltins.cpp"))
    write_standard_fonts(afms, notice, os.path.join(options.out_dir, "StandardFontsTable.cpp"))
    write_aliases(os.path.join(options.out_dir, "FontAliasTable.cpp"))
    for entry in entries:
        if getattr(entry, "overridden", None):
            print(f"reference row applied to {entry.name}: {'; '.join(entry.overridden)}")
    if options.compare:
        compare(entries, options.compare)


if __name__ == "__main__":
    main()
