#pragma once

#include <cstddef>

#include "engine/text/Matrix.h"
#include "engine/text/fonts/PdfFont.h"

namespace quillon {

// One glyph of a run, in the terms of PDF 32000-1, 9.4.4.
struct ShownGlyph {
    const FontCode* code = nullptr;  // valid for the call that hands the run over
    // The code's byte when the font reads one byte per code from its byte tables; -1 otherwise.
    int32_t byte = -1;
    // The glyph's horizontal advance in units of the font size (its width, spacing not included).
    double width = 0;
    // Vertical writing: the glyph advances down by -verticalAdvance (units of the font size).
    double verticalAdvance = 0;
    // The translation of the glyph's text rendering matrix: where its origin (for vertical writing:
    // its vertical origin) lies in the page's default user space.
    double e = 0;
    double f = 0;
};

// The glyphs one string shows, in the order shown: one font, and one text rendering matrix but for
// its translation. The text rendering matrix is [size·scale 0 0 size 0 rise] × text matrix × CTM; it
// maps text space in units of the font size to the page's default user space.
struct GlyphRun {
    const PdfFont* font = nullptr;
    bool vertical = false;
    Matrix trm;  // a, b, c, d shared by every glyph; each glyph has its own e and f
    const ShownGlyph* glyphs = nullptr;
    size_t count = 0;

    // Glyph i's whole text rendering matrix.
    Matrix matrixOf(size_t i) const { return {trm.a, trm.b, trm.c, trm.d, glyphs[i].e, glyphs[i].f}; }
};

// Receives the glyphs the content interpreter shows, a string at a time, in the order shown.
class GlyphSink {
  public:
    virtual ~GlyphSink() = default;
    virtual void showGlyphs(const GlyphRun& run) = 0;
};

}  // namespace quillon
