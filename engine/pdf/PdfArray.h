#pragma once

#include <cstddef>
#include <vector>

#include "engine/pdf/PdfObject.h"

namespace quillon {

// A shared PDF array. Elements are read through the owning table, so references resolve in the
// document the array came from.
class CPdfArray {
  public:
    explicit CPdfArray(CXrefTable* table) : table_(table) {}

    void append(const CPdfObject& value) { items_.push_back(value); }
    void append(CPdfObject&& value) { items_.push_back(std::move(value)); }
    size_t size() const { return items_.size(); }
    // The element resolved through the owning table; null when the index is out of range.
    CPdfObject at(size_t index) const;
    // The element as stored (references stay references); null when the index is out of range.
    CPdfObject atRaw(size_t index) const;

    CXrefTable* table() const { return table_; }
    void setTable(CXrefTable* table) { table_ = table; }

  private:
    CXrefTable* table_;
    std::vector<CPdfObject> items_;
};

}  // namespace quillon
