#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/pdf/PdfObject.h"

namespace quillon {

// A shared PDF dictionary, ordered by unsigned byte-wise key comparison. The first value stored
// under a key wins; later ones are discarded.
class CPdfDict {
  public:
    using Map = std::map<std::string, CPdfObject, std::less<>>;

    explicit CPdfDict(CXrefTable* table) : table_(table) {}

    void insert(std::string_view key, const CPdfObject& value);
    void insert(std::string_view key, CPdfObject&& value);
    // The value resolved through the owning table; null when absent.
    CPdfObject get(std::string_view key) const;
    // The value as stored; null when absent.
    CPdfObject getRaw(std::string_view key) const;
    // True when "Type" is stored as a name (not a reference) equal to the given text.
    bool hasType(std::string_view name) const;
    bool contains(std::string_view key) const { return entries_.find(key) != entries_.end(); }
    size_t size() const { return entries_.size(); }

    Map::const_iterator begin() const { return entries_.begin(); }
    Map::const_iterator end() const { return entries_.end(); }

    CXrefTable* table() const { return table_; }
    void setTable(CXrefTable* table) { table_ = table; }

  private:
    CXrefTable* table_;
    Map entries_;
};

}  // namespace quillon
