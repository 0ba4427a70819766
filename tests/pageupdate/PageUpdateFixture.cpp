/*
 * Builds small PDF files as text with a classic cross-reference table, and runs one output file
 * the way a job writes it. EditRun opens the bytes, copies the input's prefix through a
 * COutputWriter and hands that writer to a CPageUpdater. Tests then write new objects, page edits
 * and drops, and must call finish, which copies the remaining input objects, writes the table and
 * trailer and reads the file back. object and isFree read the rows of that written table, so they
 * give "" or false before finish.
 */
#include "tests/pageupdate/PageUpdateFixture.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/pdf/FileData.h"
#include "engine/pdf/RawObjectText.h"

namespace quillon::pageupdatetest {

std::string objectText(int num, const std::string& body) {
    return std::to_string(num) + " 0 obj\n" + body + "\nendobj\n";
}

// /Length counts the data only, not the newlines around it; "BT ET" gives /Length 5.
std::string streamBody(const std::string& data) {
    return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// Each offset is taken before the object's text is added, so it points at "N 0 obj".
std::string buildPdf(const std::map<int, std::string>& objects, const std::string& trailer) {
    std::string file = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::map<int, size_t> offsets;
    for (const auto& [num, body] : objects) {
        offsets[num] = file.size();
        file += objectText(num, body);
    }
    // Size is the highest object number plus one: objects 1 to 13 give 14, and an empty map gives
    // 1, entry 0 only.
    const int size = objects.empty() ? 1 : objects.rbegin()->first + 1;
    const size_t xref = file.size();
    file += "xref\n0 " + std::to_string(size) + "\n";
    char row[32];
    // Each row is 20 bytes: a 10-digit offset or zeros, a space, a 5-digit generation, a space,
    // "n" or "f", a space and "\n". Entry 0 is free with generation 65535 and every other unused
    // number is free with 0.
    for (int n = 0; n < size; ++n) {
        if (offsets.count(n))
            std::snprintf(row, sizeof row, "%010zu 00000 n \n", offsets[n]);
        else
            std::snprintf(row, sizeof row, "0000000000 %05d f \n", n == 0 ? 65535 : 0);
        file += row;
    }
    file += "trailer\n<< /Size " + std::to_string(size) + " " + trailer + " >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    return file;
}

// dir_ is built before path_ asks it for a file name. finish copies each in-use object not marked
// written, so any mark left from copying the prefix would keep that object out of the output;
// hence the marks are cleared before any test writes.
EditRun::EditRun(const std::string& pdf, PageParts parts) : path_(dir_.file("out.pdf")) {
    doc_.open(CFileData::fromBytes(pdf), parts);
    out_ = std::make_unique<COutputFile>(path_);
    writer_ = std::make_unique<COutputWriter>(*out_, doc_.xref());
    writer_->copyPrefix();
    writer_->clearWrittenMarks();
    updater_ = std::make_unique<CPageUpdater>(*writer_, doc_.xref());
}

// Throws instead of returning "", so a wrong object number fails the test at once.
std::string EditRun::rawText(int32_t num) {
    std::optional<std::string> text = rawObjectText(doc_.xref(), num);
    if (!text) throw std::runtime_error("no object " + std::to_string(num));
    return *text;
}

const CPageRecord& EditRun::pageRecord(int32_t objectNum) const {
    for (const CPageRecord& page : doc_.pageList().pages())
        if (page.objectNumber == objectNum) return page;
    throw std::runtime_error("no page object " + std::to_string(objectNum));
}

// The text written here starts at " 0 obj", so the object's number must already be in the file
// from beginNewObject.
int32_t EditRun::newObject(const std::string& body) {
    const int32_t num = writer_->beginNewObject();
    out_->write(" 0 obj\n" + body + "\nendobj\n");
    return num;
}

// dropped_ keeps finish from copying the object, and markFree makes the table list it as free.
void EditRun::drop(int32_t num) {
    dropped_.push_back(num);
    writer_->markFree(num);
}

// Objects that are free, already written by the test or dropped are skipped. The position is read
// before the table is written, so the trailer's startxref points at it. The file is read back
// after commit for object and isFree.
std::string EditRun::finish() {
    CXrefTable& xref = doc_.xref();
    for (int32_t n = 0; n < xref.size(); ++n) {
        if (!xref.entries()[n].inUse() || writer_->isWritten(n)) continue;
        if (std::find(dropped_.begin(), dropped_.end(), n) != dropped_.end()) continue;
        writer_->copyObject(n, rawText(n));
    }
    const int64_t xrefPosition = out_->position();
    writer_->writeXrefSection();
    writer_->writeTrailer(xrefPosition);
    out_->commit();
    std::ifstream in(path_, std::ios::binary);
    output_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return path_;
}

namespace {

// The cross-reference row of `num` in a file the writer wrote (rows end with "\r").
std::string xrefRow(const std::string& output, int num) {
    // rfind finds the last table. Rows start after the first "\r", which ends the "0 N" line, and
    // N is read from just past the 7 bytes of "xref\n0 ". Row `num` sits 20 bytes per row further
    // on; "" is returned when there is no table or num is outside 0 to N-1.
    const size_t xref = output.rfind("xref\n0 ");
    if (xref == std::string::npos) return "";
    const size_t rows = output.find('\r', xref) + 1;
    if (num < 0 || num >= std::stoi(output.substr(xref + 7))) return "";
    return output.substr(rows + static_cast<size_t>(num) * 20, 20);
}

}  // namespace

std::string EditRun::object(int num) const {
    const std::string row = xrefRow(output_, num);
    // Byte 17 of a row is the type letter, after 10 offset digits, a space, 5 generation digits
    // and a space. The slice ends one byte past "endobj".
    if (row.size() != 20 || row[17] != 'n') return "";
    const size_t at = std::stoull(row.substr(0, 10));
    const size_t end = output_.find("endobj", at);
    return end == std::string::npos ? "" : output_.substr(at, end + 7 - at);
}

bool EditRun::isFree(int num) const {
    const std::string row = xrefRow(output_, num);
    return row.size() == 20 && row[17] == 'f';
}

bool qpdfAccepts(const std::string& path, std::string* report) {
    const testsupport::QpdfCheck check = testsupport::qpdfCheck(path);
    if (report) *report = check.output;
    // A zero exit code alone is not enough: any "WARNING" in qpdf's output also fails.
    return check.exitCode == 0 && check.output.find("WARNING") == std::string::npos;
}

std::string qpdfObject(const std::string& path, int num) {
    return runForOutput({"qpdf", "--show-object=" + std::to_string(num), path});
}

}  // namespace quillon::pageupdatetest
