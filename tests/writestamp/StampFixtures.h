// Test fonts with known metrics and small PDF files that carry stamps written by the builders; the
// temporary folder and the command-line tools that judge them come from tests/support.
#pragma once

#include <string>
#include <vector>

#include "engine/pdf/PageBox.h"
#include "tests/support/Files.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDir.h"

namespace quillon::stamptest {

using testsupport::runForOutput;
using testsupport::TempDir;
using testsupport::writeFile;

// Loads two fonts into the process's font metrics table (once):
//  "QuillonCodes": box -100 -200 1000 900, the width of each code is the code itself;
//  "QuillonFlat":  box -50 -250 1100 950, every width 504, so a text of n bytes sums to 504 n.
void loadTestFonts();

// One page of a stamped file: its box and /Rotate, and object texts from the builders (each
// starting with " 0 obj") for its content streams and link annotations.
struct StampedPage {
    PageBox box = kDefaultPageBox;
    int rotate = 0;
    std::vector<std::string> contents;
    std::vector<std::string> links;
};

// A file whose pages use the stamp font (descriptor and font object texts from the builders) under
// `resourceName`. `fontObject` must refer to descriptor object 3.
std::string stampedPdf(const std::vector<StampedPage>& pages, const std::string& descriptor,
                       const std::string& fontObject, const std::string& resourceName);

}  // namespace quillon::stamptest
