#pragma once

#include <string_view>

// Advance widths of Helvetica, used to lay link rectangles over text that the generators write.
namespace quillon::pdfgen {

// Width of one WinAnsiEncoding code in thousandths of the font size.
int helveticaWidth(unsigned char code);

// Width of a text set in Helvetica at the given size, in PDF units.
double helveticaTextWidth(std::string_view text, double size);

}  // namespace quillon::pdfgen
