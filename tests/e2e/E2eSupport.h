// Running the built `quillon` program as a separate process; the files, folders and independent
// tools (qpdf, pdftotext) the end-to-end tests use come from tests/support.
#pragma once

#include <string>
#include <vector>

#include "tests/support/CorpusFiles.h"
#include "tests/support/Files.h"
#include "tests/support/PdfTools.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDir.h"

namespace quillon::e2e {

// The shared helpers (files, folders, processes, qpdf and pdftotext) under their plain names.
using namespace testsupport;

// The built command line with `args`. It is made to load the engine built beside it, whatever a
// user registry says.
RunResult quillon(const std::vector<std::string>& args);

}  // namespace quillon::e2e
