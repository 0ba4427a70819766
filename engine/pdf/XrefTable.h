#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/pdf/FileData.h"
#include "engine/pdf/FileStream.h"
#include "engine/pdf/ObjStmCache.h"
#include "engine/pdf/PartialRead.h"
#include "engine/pdf/PdfObject.h"
#include "engine/pdf/RawObjStm.h"
#include "engine/pdf/XrefEntry.h"

namespace quillon {

class CPdfDict;
class CPdfParser;

// The cross-reference data of one document: every section reachable from "startxref" through Prev
// (classic tables and cross-reference streams), the newest trailer, and object lookup by number,
// plain or out of an object stream. Damaged structure is refused, never reconstructed.
class CXrefTable {
  public:
    CXrefTable() = default;
    ~CXrefTable();
    CXrefTable(const CXrefTable&) = delete;
    CXrefTable& operator=(const CXrefTable&) = delete;

    // Reads all sections and the trailer from the whole-file stream (whose start is the header).
    void open(std::shared_ptr<CFileStream> file);

    // The object (num, gen); null when it cannot be found or does not match. Throws
    // "Corrupted PDF file" for a number outside the table.
    CPdfObject readObject(int32_t num, int32_t gen);
    // The object as readObject gives it, but of a dictionary only the entries that `filter` asks for
    // (see CPdfParser::nextObjectPartly); whole where it was parsed already, or where it is followed
    // by stream data. Nothing is kept for later reads.
    CPdfObject readObjectPartly(int32_t num, int32_t gen, const EntryFilter& filter);

    // The bytes of compressed object `num` inside its object stream; nothing when not found, or when
    // gen is not 0. Throws "Corrupted PDF file" for a number outside the table.
    std::optional<std::string_view> rawCompressedText(int32_t num, int32_t gen);

    // Where the header "num gen obj" of in-use object `num` starts in the file: at its entry's offset,
    // or, when the entry is a little off (a common writer fault), at the nearest such header close
    // by; the entry is corrected then. Nothing when no header is found.
    std::optional<int64_t> locateObject(int32_t num);

    const std::vector<XrefEntry>& entries() const { return entries_; }
    int32_t size() const { return static_cast<int32_t>(entries_.size()); }
    int32_t rootNum() const { return rootNum_; }
    int32_t rootGen() const { return rootGen_; }
    int32_t infoNum() const { return infoNum_; }
    int32_t infoGen() const { return infoGen_; }
    const CPdfObject& trailer() const { return trailer_; }
    int64_t startOffset() const { return file_ ? file_->startOffset() : 0; }
    int64_t startxrefOffset() const { return startxref_; }
    const std::shared_ptr<const CFileData>& fileData() const { return file_->file(); }

  private:
    // Counts a read of the input file; every few dozen, hands its mapped pages back to the system.
    void noteFileRead();
    int64_t findStartxref() const;
    std::optional<int64_t> readSection(int64_t offset);
    std::optional<int64_t> readTable(CPdfParser& parser);
    std::optional<int64_t> readStream(CPdfParser& parser, bool asHybridPart);
    void readHybridStream(int64_t offset, const std::vector<int32_t>& freedHere);
    void readStreamSubsection(CPdfStream& stream, const int64_t widths[3], int64_t first, int64_t count);
    void grow(int64_t count, const char* failure);
    void readTrailerReferences();
    std::unique_ptr<CPdfParser> parserAt(int64_t offset, CXrefTable* owner);
    // Whether an offset counted from the header falls inside the file (without overflowing on the
    // 64-bit offsets a damaged table may hold).
    bool insideFile(int64_t offset) const;
    std::shared_ptr<CObjStmCache> buildObjStmCache(int32_t streamNum);
    std::shared_ptr<const CRawObjStm> buildRawObjStm(int32_t streamNum);
    // Object stream `streamNum` decoded, from the cache or decoded now (and cached).
    std::shared_ptr<const CRawObjStm> rawObjStm(int32_t streamNum);
    // Drops the oldest decoded object streams beyond what the cache may hold (see the limits).
    void trimRawObjStmCache();
    // `read()` for object `num`, counted against the limits on nesting and on the reads that one
    // read sets off (null beyond them). Defined and used in the source file only.
    template <typename Read>
    CPdfObject guardedRead(int32_t num, Read read);
    // The object read whole, or in part where a filter is given (nothing is cached then).
    CPdfObject readObjectUnguarded(int32_t num, int32_t gen, const EntryFilter* filter = nullptr);
    CPdfObject readCompressedPartly(const XrefEntry& e, int32_t num, const EntryFilter& filter);
    CPdfObject parseObjStmObject(const CRawObjStm& raw, size_t i, const EntryFilter* filter = nullptr);

    std::shared_ptr<CFileStream> file_;
    std::vector<XrefEntry> entries_;
    int32_t rootNum_ = 0;
    int32_t rootGen_ = 0;
    int32_t infoNum_ = 0;
    int32_t infoGen_ = 0;
    CPdfObject trailer_;
    int64_t startxref_ = 0;
    // The object streams read last, most recent first: page-tree walks and copies move between a few
    // object streams at a time, and each would otherwise be decoded again on every switch.
    std::vector<std::shared_ptr<CObjStmCache>> objStmCache_;
    std::vector<std::shared_ptr<const CRawObjStm>> rawObjStmCache_;
    int readDepth_ = 0;
    int readsSinceRelease_ = 0;  // objects located or streams decoded since the input's pages were released
    int nestedReads_ = 0;        // reads set off by the outermost read in progress
};

}  // namespace quillon
