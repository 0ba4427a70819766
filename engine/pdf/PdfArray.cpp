/*
 * Index access that gives null past the end: at resolves a reference through table_, while atRaw
 * returns the item as stored.
 */
#include "engine/pdf/PdfArray.h"

namespace quillon {

CPdfObject CPdfArray::at(size_t index) const {
    if (index >= items_.size()) return CPdfObject::makeNull();
    return items_[index].resolve(table_);
}

CPdfObject CPdfArray::atRaw(size_t index) const {
    if (index >= items_.size()) return CPdfObject::makeNull();
    return items_[index];
}

}  // namespace quillon
