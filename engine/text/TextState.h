#pragma once

#include "engine/text/Matrix.h"

namespace quillon {

class PdfFont;

// The text parameters of the graphics state (PDF 32000-1, 9.3): saved and restored by q and Q
// together with the transformation matrix.
struct TextState {
    double charSpacing = 0;         // Tc, unscaled text space units
    double wordSpacing = 0;         // Tw
    double scale = 1;               // Tz / 100
    double leading = 0;             // TL
    double rise = 0;                // Ts
    int renderMode = 0;             // Tr (text is recorded whatever the mode: invisible text is text too)
    const PdfFont* font = nullptr;  // Tf; none until a Tf names a font the resources have
    double fontSize = 0;
};

// What q saves: the current transformation matrix (user space of the content to default user space
// of the page) and the text parameters. The text matrix and line matrix are not part of it.
struct GraphicsState {
    Matrix ctm;
    TextState text;
};

}  // namespace quillon
