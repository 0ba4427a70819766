// Small PDF files built in memory, a job's output written around one page edit (as the object loop
// of a job writes it), and the command-line tools that judge the result (through tests/support).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/pdf/PdfDocument.h"
#include "engine/write/OutputFile.h"
#include "engine/write/OutputWriter.h"
#include "engine/write/PageUpdate.h"
#include "tests/support/PdfTools.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDir.h"

namespace quillon::pageupdatetest {

using testsupport::pdfText;
using testsupport::runForOutput;
using testsupport::TempDir;

// "num 0 obj\n" body "\nendobj\n": an object as the file holds it.
std::string objectText(int num, const std::string& body);

// A stream object's body holding `data`.
std::string streamBody(const std::string& data);

// A file with one classic cross-reference table; Size is the highest object number plus one and the
// numbers no object uses are free.
std::string buildPdf(const std::map<int, std::string>& objects, const std::string& trailer = "/Root 1 0 R");

// One output file written the way a job writes it: the input's prefix, the objects a test writes
// (new ones, and pages through the page updater), then every input object not yet written and not
// dropped, the cross-reference table and the trailer.
class EditRun {
  public:
    // By default the page list keeps every part of the pages; a mode's own parts can be given.
    explicit EditRun(const std::string& pdf, PageParts parts = PageParts{true, true});

    CPageUpdater& updater() { return *updater_; }
    // The object's text in the input, as the object loop hands it to the updater.
    std::string rawText(int32_t num);
    const CPageRecord& pageRecord(int32_t objectNum) const;
    // Writes a new object with this body; returns its number.
    int32_t newObject(const std::string& body);
    // A removed link: not copied, and listed free.
    void drop(int32_t num);

    // Writes the rest and closes the file; returns its path.
    std::string finish();
    // After finish: the file's bytes, and the text of object `num` at the offset its cross-reference
    // entry gives, through "endobj" and the byte after it ("" when the entry is free).
    const std::string& output() const { return output_; }
    std::string object(int num) const;
    bool isFree(int num) const;

  private:
    TempDir dir_;
    std::string path_;
    CPdfDocument doc_;
    std::unique_ptr<COutputFile> out_;
    std::unique_ptr<COutputWriter> writer_;
    std::unique_ptr<CPageUpdater> updater_;
    std::vector<int32_t> dropped_;
    std::string output_;
};

// qpdf --check passes with no warning.
bool qpdfAccepts(const std::string& path, std::string* report);
// qpdf's own rendering of object `num` (qpdf --show-object).
std::string qpdfObject(const std::string& path, int num);

}  // namespace quillon::pageupdatetest
