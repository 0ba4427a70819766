#!/usr/bin/python3
"""Generates the engine's glyph name and encoding tables.

Writes three C++ sources into engine/text/fonts/:
  GlyphListTable.cpp  the Adobe Glyph List (name -> Unicode, some names map to several characters)
                      and the ITC Zapf Dingbats glyph list
  EncodingTables.cpp  StandardEncoding, MacRomanEncoding, WinAnsiEncoding, MacExpertEncoding and the
                      built-in encodings of the Symbol and ZapfDingbats fonts, and the compact font
                      format's expert encoding (256 glyph names each)
  CompactFontTables.cpp  the compact font format's standard strings and predefined charsets

See README.md beside this file for the sources and how to run it.
It is a tool for developers; neither the build nor the tests run it.
"""

import argparse
import html
import json
import os
import re
import sys

from fontTools import agl
from fontTools.encodings.MacRoman import MacRoman
from fontTools.encodings.StandardEncoding import StandardEncoding

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))

# Windows-1252 codes whose WinAnsiEncoding name is not the glyph list's first name for the character,
# and the codes that carry a second copy of a character (PDF 32000-1, Annex D.2, notes 3 and 4).
WINANSI_NAMES = {0xA0: "space", 0xAD: "hyphen", 0xB2: "twosuperior", 0xB3: "threesuperior",
                 0xB9: "onesuperior"}
# MacRomanEncoding: code 0312 is a second space (Annex D.2, note 4).
MACROMAN_NAMES = {0xCA: "space"}


def cpp_string(text):
    out = []
    for ch in text:
        if ch in '\\"':
            out.append("\\" + ch)
        elif 32 <= ord(ch) < 127:
            out.append(ch)
        elif ord(ch) <= 0xFFFF:
            out.append("\\u%04X" % ord(ch))
        else:
            out.append("\\U%08X" % ord(ch))
    return '"' + "".join(out) + '"'


def legacy_glyph_list():
    """Name -> tuple of code points, from the full Adobe Glyph List in fontTools."""
    return {name: tuple(values) for name, values in agl.LEGACY_AGL2UV.items()}


def zapf_dingbats_list():
    """Name (a1, a2, ...) -> code point, from the ITC Zapf Dingbats glyph list in fontTools."""
    table = {}
    for index in range(len(agl._AGL_ZAPF_DINGBATS)):
        name = "a%d" % index
        text = agl.toUnicode(name, isZapfDingbats=True)
        if len(text) == 1 and text != " " and agl._zapfDingbatsToUnicode(name):
            table[name] = ord(text)
    return table


def afm_encoding(path):
    """The built-in encoding of an AFM file: its "C code ; WX w ; N name" lines."""
    names = [None] * 256
    with open(path, encoding="latin-1") as f:
        for line in f:
            m = re.match(r"C (\d+) ;.*?; N (\S+) ;", line)
            if m and int(m.group(1)) < 256:
                names[int(m.group(1))] = m.group(2)
    return names


def standard_encoding():
    return [None if n == ".notdef" else n for n in StandardEncoding]


def mac_roman_encoding():
    # fontTools' table holds the Macintosh glyph order's control names below 32 and at 127; the PDF
    # encoding has no glyphs there.
    names = [None] * 256
    for code in range(32, 256):
        if code != 127 and MacRoman[code] != ".notdef":
            names[code] = MacRoman[code]
    for code, name in MACROMAN_NAMES.items():
        names[code] = name
    return names


def winansi_encoding(glyphs):
    names = [None] * 256
    for code in range(32, 256):
        try:
            ch = bytes([code]).decode("cp1252")
        except UnicodeDecodeError:
            continue
        if code == 127:
            continue
        names[code] = agl.UV2AGL.get(ord(ch))
    for code, name in WINANSI_NAMES.items():
        names[code] = name
    for code in range(32, 256):
        name = names[code]
        if code == 127 or (0x81 <= code <= 0x9D and name is None):
            continue
        if name is None:
            sys.exit("WinAnsiEncoding: no glyph name for code %d" % code)
        ch = bytes([code]).decode("cp1252")
        if code not in (0xA0, 0xAD) and glyphs.get(name) != (ord(ch),):
            sys.exit("WinAnsiEncoding: %s does not name U+%04X" % (name, ord(ch)))
    return names


def pdfjs_encoding(pdfjs, name):
    """A 256-name table of pdf.js: MacExpertEncoding (PDF 32000-1, Annex D.4) or ExpertEncoding (the
    Compact Font Format's predefined expert encoding, Adobe Technical Note #5176, Appendix B)."""
    with open(pdfjs, encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"const %s = (\[.*?\]);" % name, text)
    if not m:
        sys.exit("%s not found in %s" % (name, pdfjs))
    names = json.loads(m.group(1))
    if len(names) != 256:
        sys.exit("%s: %d entries" % (name, len(names)))
    return [n or None for n in names]


def write_glyph_list(path, glyphs, dingbats):
    rows = sorted(glyphs.items(), key=lambda kv: kv[0].encode())
    zrows = sorted(dingbats.items(), key=lambda kv: kv[0].encode())
    with open(path, "w", encoding="utf-8") as out:
        out.write("// clang-format off\n")
        out.write("// The Adobe Glyph List (glyph name -> Unicode; %d names, sorted byte-wise) and the ITC Zapf\n"
                  "// Dingbats glyph list (%d names).\n//\n" % (len(rows), len(zrows)))
        out.write("// Generated by tools/glyphlist/generate.py; do not edit by hand: see tools/glyphlist/README.md.\n")
        out.write("// Source: the Adobe Glyph List 2.0 and zapfdingbats.txt as carried by fontTools.agl\n"
                  "// (Debian python3-fonttools). Their licence:\n//\n")
        notice = agl._aglText.split("# Name:")[0]
        for line in notice.splitlines():
            line = line.lstrip("#").rstrip()
            if line.startswith(" -") or line.startswith("-"):
                continue
            out.write(("// " + line.strip()).rstrip() + "\n")
        out.write('\n#include "engine/text/fonts/GlyphList.h"\n\n#include <array>\n\nnamespace quillon {\n\n'
                  "namespace {\n\n")
        out.write("constexpr std::array<GlyphListEntry, %d> kGlyphList = {{\n" % len(rows))
        for name, values in rows:
            out.write("    {%s, U%s},\n" % (cpp_string(name), cpp_string("".join(map(chr, values)))))
        out.write("}};\n\n")
        out.write("constexpr std::array<GlyphListEntry, %d> kZapfDingbatsList = {{\n" % len(zrows))
        for name, value in zrows:
            out.write("    {%s, U%s},\n" % (cpp_string(name), cpp_string(chr(value))))
        out.write("}};\n\n}  // namespace\n\n")
        out.write("std::span<const GlyphListEntry> adobeGlyphList() { return kGlyphList; }\n\n")
        out.write("std::span<const GlyphListEntry> zapfDingbatsGlyphList() { return kZapfDingbatsList; }\n\n")
        out.write("}  // namespace quillon\n")


def write_encodings(path, tables, afm_notice):
    with open(path, "w", encoding="utf-8") as out:
        out.write("// clang-format off\n")
        out.write("// The standard glyph name tables of simple fonts: 256 glyph names each, nullptr where a code\n"
                  "// has none.\n//\n")
        out.write("// Generated by tools/glyphlist/generate.py; do not edit by hand: see tools/glyphlist/README.md.\n//\n")
        out.write("// StandardEncoding and MacRomanEncoding: fontTools.encodings (Debian python3-fonttools), with\n"
                  "// code 0312 of MacRomanEncoding a second space (PDF 32000-1, Annex D.2).\n"
                  "// WinAnsiEncoding: Windows-1252 with the Adobe Glyph List's names (fontTools.agl), with the\n"
                  "// second space (0240) and hyphen (0255) and the superior figures of PDF 32000-1, Annex D.2.\n"
                  "// MacExpertEncoding: PDF 32000-1, Annex D.4, as pdf.js carries it (Debian libjs-pdf).\n"
                  "// Expert: the compact font format's predefined ExpertEncoding (Adobe Technical Note #5176,\n"
                  "// Appendix B), as pdf.js carries it.\n"
                  "// Symbol and ZapfDingbats: the built-in encodings of Adobe's Core 14 AFM files (1997, Debian\n"
                  "// libpdfbox2-java), read from their \"C code ; WX w ; N name\" lines. Modified: the\n"
                  "// encodings were converted to C++ tables by the generator above. Their notices and the note\n"
                  "// that accompanies them:\n//\n")
        for line in afm_notice:
            out.write(("// " + line).rstrip() + "\n")
        out.write('\n#include "engine/text/fonts/Encodings.h"\n\nnamespace quillon {\n\nnamespace {\n\n')
        for ident, names in tables:
            out.write("constexpr GlyphNameTable %s = {\n" % ident)
            for row in range(0, 256, 8):
                cells = [cpp_string(n) if n else "nullptr" for n in names[row:row + 8]]
                out.write("    /* %3d */ %s,\n" % (row, ", ".join(cells)))
            out.write("};\n\n")
        out.write("}  // namespace\n\n")
        out.write("const GlyphNameTable& encodingTable(BaseEncoding encoding) {\n    switch (encoding) {\n")
        for ident, _ in tables:
            out.write("        case BaseEncoding::%s: return %s;\n" % (ident[1:], ident))
        out.write("    }\n    return kStandard;\n}\n\n}  // namespace quillon\n")


def afm_notice(afm_dir):
    """The copyright lines of Symbol.afm and ZapfDingbats.afm and the note that must accompany them."""
    lines = []
    for name in ("Symbol.afm", "ZapfDingbats.afm"):
        with open(os.path.join(afm_dir, name), encoding="latin-1") as f:
            lines += [l[len("Notice "):].strip() for l in f if l.startswith("Notice ")]
    path = os.path.join(afm_dir, "MustRead.html")
    if not os.path.exists(path):
        sys.exit("missing %s: the AFM data may not be used without it" % path)
    with open(path, encoding="latin-1") as f:
        text = re.sub(r"<font color=\"white\">.*?</font>", "", f.read())
    paragraph = html.unescape(re.search(r"<td width=\"300\">(.*?)</td>", text, re.S).group(1)).strip()
    return wrap(lines) + [""] + wrap([" ".join(paragraph.split())])


def wrap(texts, width=100):
    out = []
    for text in texts:
        line = ""
        for word in text.split():
            if line and len(line) + 1 + len(word) > width:
                out.append(line)
                line = word
            else:
                line = line + " " + word if line else word
        out.append(line)
    return out


def write_cff_tables(path):
    """The Compact Font Format's standard strings and its predefined Expert and ExpertSubset charsets."""
    from fontTools import cffLib

    standard = cffLib.cffStandardStrings
    if len(standard) != 391 or standard[379] != "001.000":
        sys.exit("unexpected CFF standard strings")
    lists = [("kStandardStrings", standard), ("kExpertCharset", cffLib.cffIExpertStrings),
             ("kExpertSubsetCharset", cffLib.cffExpertSubsetStrings)]
    with open(path, "w", encoding="utf-8") as out:
        out.write("// clang-format off\n")
        out.write("// The Compact Font Format's 391 standard strings (string IDs 0 to 390) and the glyph names of its\n"
                  "// predefined Expert (166) and ExpertSubset (87) charsets, glyph 0 first. The ISOAdobe charset is\n"
                  "// standard strings 0 to 228.\n//\n")
        out.write("// Generated by tools/glyphlist/generate.py; do not edit by hand: see tools/glyphlist/README.md.\n")
        out.write("// Source: fontTools.cffLib (Debian python3-fonttools), which carries the tables of the Compact\n"
                  "// Font Format (Adobe Technical Note #5176), Appendices A and C.\n\n")
        out.write('#include "engine/text/fonts/CompactFontTables.h"\n\n#include <array>\n\n'
                  "namespace quillon {\n\nnamespace {\n\n")
        for ident, names in lists:
            out.write("constexpr std::array<std::string_view, %d> %s = {\n" % (len(names), ident))
            for row in range(0, len(names), 8):
                out.write("    %s,\n" % ", ".join(cpp_string(n) for n in names[row:row + 8]))
            out.write("};\n\n")
        out.write("}  // namespace\n\n")
        out.write("std::span<const std::string_view> cffStandardStrings() { return kStandardStrings; }\n\n")
        out.write("std::span<const std::string_view> cffExpertCharset() { return kExpertCharset; }\n\n")
        out.write("std::span<const std::string_view> cffExpertSubsetCharset() { return kExpertSubsetCharset; }\n\n")
        out.write("}  // namespace quillon\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--afm-dir", required=True, help="folder holding Symbol.afm and ZapfDingbats.afm")
    parser.add_argument("--pdfjs", required=True, help="pdf.worker.js of Debian's libjs-pdf")
    parser.add_argument("--out-dir", default=os.path.join(REPO, "engine", "text", "fonts"))
    args = parser.parse_args()

    glyphs = legacy_glyph_list()
    dingbats = zapf_dingbats_list()
    tables = [
        ("kStandard", standard_encoding()),
        ("kMacRoman", mac_roman_encoding()),
        ("kWinAnsi", winansi_encoding(glyphs)),
        ("kMacExpert", pdfjs_encoding(args.pdfjs, "MacExpertEncoding")),
        ("kSymbol", afm_encoding(os.path.join(args.afm_dir, "Symbol.afm"))),
        ("kZapfDingbats", afm_encoding(os.path.join(args.afm_dir, "ZapfDingbats.afm"))),
        ("kExpert", pdfjs_encoding(args.pdfjs, "ExpertEncoding")),
    ]
    write_glyph_list(os.path.join(args.out_dir, "GlyphListTable.cpp"), glyphs, dingbats)
    write_encodings(os.path.join(args.out_dir, "EncodingTables.cpp"), tables, afm_notice(args.afm_dir))
    write_cff_tables(os.path.join(args.out_dir, "CompactFontTables.cpp"))
    for ident, names in tables:
        print("%-14s %3d names" % (ident[1:], sum(1 for n in names if n)))
    print("glyph list     %d names, Zapf Dingbats list %d names" % (len(glyphs), len(dingbats)))


if __name__ == "__main__":
    sys.dont_write_bytecode = True
    main()
