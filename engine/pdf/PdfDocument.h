#pragma once

#include <memory>
#include <string>

#include "engine/pdf/FileData.h"
#include "engine/pdf/FileStream.h"
#include "engine/pdf/PageList.h"
#include "engine/pdf/RawPageWalk.h"
#include "engine/pdf/XrefTable.h"

namespace quillon {

// An open input PDF: its bytes, cross-reference data, trailer and pages.
class CPdfDocument {
  public:
    CPdfDocument() = default;
    ~CPdfDocument() { close(); }
    CPdfDocument(const CPdfDocument&) = delete;
    CPdfDocument& operator=(const CPdfDocument&) = delete;

    // Throws "Can't open file" when the file cannot be read, and "Problem with input file" for any
    // failure while reading its structure. `parts`: what the page list keeps of each page.
    void open(const std::string& path, PageParts parts = {});
    // The same from bytes already in memory.
    void open(std::shared_ptr<const CFileData> data, PageParts parts = {});
    void close();

    bool isOpen() const { return open_; }
    CXrefTable& xref() { return *xref_; }
    const CPageList& pageList() const { return *pages_; }
    size_t pageCount() const { return pages_ ? pages_->size() : 0; }
    const CPageRecord& page(size_t number) const { return pages_->page(number); }
    const std::shared_ptr<const CFileData>& fileData() const { return data_; }
    // Position of the "%PDF-" header (0 when there is none).
    int64_t headerOffset() const { return xref_ ? xref_->startOffset() : 0; }

    // The page box table from the raw text of the page tree (the top-level Pages node and its Count).
    PageBoxTable pageBoxTable();

  private:
    bool open_ = false;
    std::shared_ptr<const CFileData> data_;
    std::unique_ptr<CXrefTable> xref_;
    std::unique_ptr<CPageList> pages_;
};

}  // namespace quillon
