/*
 * Appends page content operators as text to one growing string. Callers must open each text object
 * with beginText and close it with endText before calling show or moveLine again. The string is
 * read through bytes once the page is complete.
 */
#include "tools/samplepdf/TextContent.h"

#include "tools/samplepdf/PdfSyntax.h"

namespace quillon::pdfgen {

void TextContent::beginText(std::string_view fontResource, double size, double a, double b, double c,
                            double d, double e, double f) {
    bytes_ += "BT\n/";
    bytes_ += fontResource;
    bytes_ += ' ' + pdfNumber(size) + " Tf\n";
    // At the start of a text object the matrix is the identity, so an unturned start needs only
    // Td. Any other matrix is written in full with Tm.
    if (a == 1 && b == 0 && c == 0 && d == 1) {
        bytes_ += pdfNumber(e) + ' ' + pdfNumber(f) + " Td\n";
    } else {
        for (double v : {a, b, c, d, e, f})
            bytes_ += pdfNumber(v) + ' ';
        bytes_ += "Tm\n";
    }
}

void TextContent::moveLine(double dx, double dy) {
    bytes_ += pdfNumber(dx) + ' ' + pdfNumber(dy) + " Td\n";
}

void TextContent::show(std::string_view text) {
    bytes_ += pdfString(text) + " Tj\n";
}

void TextContent::endText() {
    bytes_ += "ET\n";
}

void TextContent::fillRgb(double r, double g, double b) {
    bytes_ += pdfNumber(r) + ' ' + pdfNumber(g) + ' ' + pdfNumber(b) + " rg\n";
}

}  // namespace quillon::pdfgen
