#pragma once

#include "engine/text/Matrix.h"
#include "engine/text/fonts/PdfFont.h"

namespace quillon {

// One glyph as the content shows it, in the terms of PDF 32000-1, 9.4.4.
struct ShownGlyph {
    const PdfFont* font = nullptr;
    FontCode code;
    // The text rendering matrix: [size·scale 0 0 size 0 rise] × text matrix × CTM. It maps text
    // space in units of the font size to the page's default user space; (0, 0) is the glyph's
    // origin (for vertical writing: its vertical origin).
    Matrix trm;
    // The glyph's horizontal advance in units of the font size (its width, spacing not included).
    double width = 0;
    // Vertical writing: the glyph advances down by -verticalAdvance (units of the font size).
    bool vertical = false;
    double verticalAdvance = 0;
};

// Receives each glyph the content interpreter shows, in the order shown.
class GlyphSink {
  public:
    virtual ~GlyphSink() = default;
    virtual void showGlyph(const ShownGlyph& glyph) = 0;
};

}  // namespace quillon
