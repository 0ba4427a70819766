/*
 * Stores and finds entries by key; an absent key gives a null object, and only get follows a
 * stored reference, one level through the dictionary's table.
 */
#include "engine/pdf/PdfDict.h"

namespace quillon {

void CPdfDict::insert(std::string_view key, const CPdfObject& value) {
    entries_.try_emplace(std::string(key), value);
}

void CPdfDict::insert(std::string_view key, CPdfObject&& value) {
    // When the key already exists, try_emplace neither replaces the entry nor moves from `value`.
    entries_.try_emplace(std::string(key), std::move(value));
}

CPdfObject CPdfDict::get(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return CPdfObject::makeNull();
    return it->second.resolve(table_);
}

CPdfObject CPdfDict::getRaw(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return CPdfObject::makeNull();
    return it->second;
}

bool CPdfDict::hasType(std::string_view name) const {
    auto it = entries_.find("Type");
    return it != entries_.end() && it->second.isName(name);
}

}  // namespace quillon
