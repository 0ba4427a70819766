#include "tools/samplepdf/HelveticaMetrics.h"

#include <array>

namespace quillon::pdfgen {

namespace {

// Codes 32 to 126 of WinAnsiEncoding, from Adobe's Core 14 metrics file Helvetica.afm (the WX values;
// code 39 is quotesingle and code 96 is grave, as WinAnsiEncoding maps them).
constexpr std::array<short, 95> kPrintableAscii = {
    278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // space .. slash
    556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // 0 .. ?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @ .. O
    667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // P .. _
    333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // ` .. o
    556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,       // p .. ~
};

// The generators write printable ASCII only; any other code is given the width of a digit.
constexpr int kOtherWidth = 556;

}  // namespace

int helveticaWidth(unsigned char code) {
    if (code >= 32 && code <= 126) return kPrintableAscii[code - 32];
    return kOtherWidth;
}

double helveticaTextWidth(std::string_view text, double size) {
    long units = 0;
    for (char c : text)
        units += helveticaWidth(static_cast<unsigned char>(c));
    return static_cast<double>(units) * size / 1000.0;
}

}  // namespace quillon::pdfgen
