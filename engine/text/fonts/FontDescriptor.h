#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/pdf/PdfObject.h"
#include "engine/text/fonts/PdfFont.h"

namespace quillon {

// What a font descriptor gives its font. The caller sets the defaults (the font's kind, ascent,
// descent and box) before reading.
struct FontDescriptor {
    FontKind kind = FontKind::Unknown;  // a /FontFile3 may turn Type1 into Type1C, CIDType0 into CIDType0C
    uint32_t flags = 2;
    double missingWidth = 0;  // as written
    double ascent = 0.95;     // text space
    double descent = -0.35;
    std::array<double, 4> bbox{};
    std::string fontName;     // /FontName
    CPdfObject embeddedFont;  // the reference to the embedded font program, or none
};

// Reads a /FontDescriptor dictionary (resolved; anything else is no descriptor) into `d`:
// /Flags, /FontName, the embedded program of /FontFile (Type 1 fonts), /FontFile2 (TrueType) or
// /FontFile3 (its stream's /Subtype: Type1C, CIDFontType0C, TrueType, Type1 or OpenType),
// /MissingWidth, /Ascent and /Descent (x 0.001, when not 0; a positive descent is negated) and up
// to four numbers of /FontBBox (x 0.001).
// Throws CPdfException "Mismatch between font type and embedded font file" when the program does not
// suit the font's kind, "Unknown embedded font type" for a /FontFile3 of another /Subtype, and
// "Embedded font file is not a stream" when /FontFile3 names no stream.
void readFontDescriptor(const CPdfObject& descriptor, FontDescriptor& d);

}  // namespace quillon
