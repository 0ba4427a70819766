/*
 * Opens an input PDF from a path or from bytes in memory. A file stream that begins at the header
 * feeds the cross-reference table, and the page list then reads that table to build its pages. Any
 * failure while opening leaves the document closed and is rethrown as one fixed message.
 * pageBoxTable reads the top Pages node once as an object, for its Count, and then walks the page
 * tree's raw text.
 */
#include "engine/pdf/PdfDocument.h"

#include <algorithm>
#include <cstring>

#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/PdfLimits.h"
#include "engine/pdf/RawObjectText.h"

namespace quillon {

namespace {

constexpr std::string_view kHeader = "%PDF-";
constexpr int64_t kHeaderSearchBytes = 1023;

// Position of "%PDF-" within the first 1023 bytes; 0 when there is none. Like the 1023-byte text it
// is searched in, zero-terminated, the header must start at position 1017 or before.
int64_t findHeader(const CFileData& data) {
    std::string_view head = data.slice(0, kHeaderSearchBytes - 1);
    size_t at = head.find(kHeader);
    return at == std::string_view::npos ? 0 : static_cast<int64_t>(at);
}

}  // namespace

void CPdfDocument::open(const std::string& path, PageParts parts) {
    auto data = CFileData::load(path);
    if (!data) throw CPdfException("Can't open file");
    open(std::move(data), parts);
}

void CPdfDocument::open(std::shared_ptr<const CFileData> data, PageParts parts) {
    close();
    data_ = std::move(data);
    try {
        auto file = std::make_shared<CFileStream>(data_, 0, CFileStream::kToEnd, CPdfObject::makeNull());
        // Bytes before the header are cut from the stream's start; when no header is found the
        // shift is 0.
        file->shiftStart(findHeader(*data_));
        xref_ = std::make_unique<CXrefTable>();
        xref_->open(file);
        pages_ = std::make_unique<CPageList>(xref_.get(), parts);
        pages_->build();
    } catch (const std::exception&) {
        // The first failure's own text is not passed on: every structural failure reads the same.
        close();
        throw CPdfException("Problem with input file");
    }
    // Set only once the pages are built, so a failed open leaves isOpen false.
    open_ = true;
}

void CPdfDocument::close() {
    // The page list goes first because it holds a raw pointer to the table.
    pages_.reset();
    xref_.reset();
    data_.reset();
    open_ = false;
}

PageBoxTable CPdfDocument::pageBoxTable() {
    PageBoxTable table;
    CXrefTable& x = *xref_;
    auto catalog = rawObjectText(x, x.rootNum());
    if (!catalog) throw CPdfException("PDF file was damaged");
    IntegerAfterKey pages = integerAfterKey(*catalog, "/Pages");
    // Object 0 and numbers at or past the table's size are refused before any read.
    if (!pages.isReference || pages.value <= 0 || pages.value >= x.size())
        throw CPdfException("PDF file was damaged");
    CPdfObject root = x.readObject(pages.value, 0);
    if (root.isDict()) {
        CPdfObject count = root.getDict()->get("Count");
        // Count only reserves room, and it is capped so a huge claim allocates no more: a Count of
        // 1e12 gives 8,388,608. A missing or non-positive Count leaves the default capacity.
        if (count.isNum() && count.getNum() > 0)
            table.capacity = static_cast<size_t>(std::min<double>(count.getNum(), limits::kMaxObjectCount));
    }
    auto rootText = rawObjectText(x, pages.value);
    if (!rootText) throw CPdfException("PDF file was damaged");
    rawPageWalk(x, *rootText, InheritedBoxes{}, table);
    return table;
}

}  // namespace quillon
