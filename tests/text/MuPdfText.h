// The characters MuPDF finds on pages (`mutool draw -F stext`), for holding our scanner against an
// independent reader.
#pragma once

#include <string>
#include <vector>

namespace quillon::testing {

// One character of MuPDF's structured text: its origin on the baseline in MuPDF's device space (72
// dpi, y down, the page turned by its /Rotate, the crop box's corner at 0, 0) and its character.
struct MuPdfChar {
    double x = 0;
    double y = 0;
    char32_t c = 0;
};

struct MuPdfPage {
    int number = 0;  // 1-based
    std::vector<MuPdfChar> chars;
};

// Pages first..last of `path` as MuPDF reads them, `chunk` pages per run of mutool; empty when
// mutool fails.
std::vector<MuPdfPage> muPdfPages(const std::string& path, int first, int last, int chunk = 100);

// The pages of one stext XML document.
std::vector<MuPdfPage> parseStext(const std::string& xml, int firstPage);

}  // namespace quillon::testing
