// Running the built `quillon` program as a separate process, and reading what the independent tools
// (qpdf, jq, pdfinfo, pdftotext) see in a file: page boxes and rotations, the boxes of words, the
// annotations of every page. Files, folders, processes and qpdf's check come from tests/support.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/PdfTools.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDir.h"

namespace quillon::stampe2e {

// The shared helpers (files, folders, processes, qpdf and pdftotext) under their plain names.
using namespace testsupport;

// The built command line with `args`, made to load the engine built beside it.
RunResult quillon(const std::vector<std::string>& args);

// A file of objects with these bodies, numbered from 1, and a classic cross-reference table.
std::string pdfFromBodies(const std::vector<std::string>& bodies);

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
    bool contains(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// A page as pdfinfo sees it: rotation in degrees, media box and crop box.
struct PageInfo {
    int rotation = 0;
    Box media;
    Box crop;
};
std::vector<PageInfo> pageInfo(const std::string& path);

// A word as `pdftotext -bbox` places it: on the page as displayed (turned by its rotation), from its
// top left corner, y growing downwards.
struct Word {
    Box box;
    std::string text;
};
// The words of every page (or of pages first..last, when given), in reading order.
std::vector<std::vector<Word>> pageWords(const std::string& path, int first = 0, int last = 0);
// The box around `first` directly followed by `second` on a page; nothing when they are absent.
std::optional<Box> phraseBox(const std::vector<Word>& words, const std::string& first,
                             const std::string& second);
// The same pair where "Quillon" stands left of "stamp" on one line: text upright on the displayed page.
bool isUprightPair(const std::vector<Word>& words, const std::string& first, const std::string& second);

// An annotation as qpdf reads it (through jq): its page (from 1), subtype name ("/Link"), rectangle
// (normalised, lower left first) and the URI of its action.
struct Annotation {
    int page = 0;
    std::string subtype;
    Box rect;
    std::string uri;
    std::string line;  // the whole record, for comparing and for messages
};
// Throws when qpdf or jq fail to read the file.
std::vector<Annotation> annotations(const std::string& path);

}  // namespace quillon::stampe2e
