// Small PDF files built in memory for the writer's tests, and the positions the output's
// cross-reference table gives; the temporary folder and qpdf's check come from tests/support.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TempDir.h"

namespace quillon::writetest {

using testsupport::QpdfCheck;
using testsupport::qpdfCheck;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

struct FixtureObject {
    int num = 0;
    int gen = 0;
    std::string body;  // the text between "num gen obj" and "endobj"
};

// "num gen obj\n" body "\nendobj\n": the text the reader hands back for a plain object.
std::string objectText(const FixtureObject& object);

// A file with one classic cross-reference table. Objects are written in the order given (not
// necessarily by number); numbers below `size` that no object uses are free. Offsets count from the
// "%PDF-" header, as readers expect when bytes stand before it.
struct ClassicPdf {
    std::string junk;  // bytes before the header
    std::string header = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<FixtureObject> objects;
    int size = 0;
    std::string trailer = "/Root 1 0 R";
    bool zeroOffsets = false;             // every in-use entry says offset 0
    std::map<int, int64_t> shift;         // added to the entry of these objects (a writer's fault)
    std::map<int, int64_t> strayEntries;  // in-use entries, at these offsets, of numbers with no object

    std::string build() const;
};

// Objects 1 to 10 (catalog, pages, one page, its content, a font, five plain objects, Info as 10)
// written in a shuffled order, Size 11.
ClassicPdf tenObjectPdf();

// A file whose catalog, page tree and page sit in object stream 4; object 5 is the cross-reference
// stream, object 6 the page's content (which mentions "ObjStm" in its data), 7 is free.
std::string objectStreamPdf();

// Positions of the output's objects by the entries of its cross-reference table ("n" entries only).
std::map<int, int64_t> inUseEntries(const std::string& output);

}  // namespace quillon::writetest
