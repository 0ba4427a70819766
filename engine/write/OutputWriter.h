#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/write/OutputFile.h"

namespace quillon {

class CXrefTable;

// The output's cross-reference bookkeeping and the fixed parts of its layout: the leading bytes
// copied from the input, objects copied or written anew, one classic cross-reference table covering
// every number, and the trailer.
class COutputWriter {
  public:
    struct Entry {
        int64_t offset = 0;
        int32_t generation = 0;
        bool written = false;
    };

    // Highest offset a ten-digit cross-reference entry can hold.
    static constexpr int64_t kMaxOffset = 9'999'999'999;

    COutputWriter(COutputFile& out, CXrefTable& xref);

    // The input's bytes from its "%PDF-" header up to its first object.
    void copyPrefix();
    // Records a new object at the current position and writes its number; the caller writes the rest,
    // starting with " 0 obj". Returns the new number.
    int32_t beginNewObject();
    // Marks input object `num` as starting at the current position, with the input's generation.
    void beginInputObject(int32_t num);
    // Writes input object `num` unchanged from its raw text.
    void copyObject(int32_t num, std::string_view text);
    void writeXrefSection();
    void writeTrailer(int64_t xrefPosition);
    void clearWrittenMarks();
    // Number `num` is listed free: an object taken out of the document (its bytes, if already written,
    // are no longer referenced).
    void markFree(int32_t num);

    bool isWritten(int32_t num) const {
        return num >= 0 && static_cast<size_t>(num) < entries_.size() && entries_[num].written;
    }
    const std::vector<Entry>& entries() const { return entries_; }
    COutputFile& out() { return out_; }

  private:
    COutputFile& out_;
    CXrefTable& xref_;
    std::vector<Entry> entries_;
};

}  // namespace quillon
