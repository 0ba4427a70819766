#pragma once

#include <string>

#include "engine/pdf/PdfObject.h"

namespace quillon {

// PDF syntax for a parsed value: references stay references, arrays and dictionaries are written
// with everything in them, strings as hexadecimal strings and names escaped, so any bytes survive.
// Used where a value must be copied somewhere new (an inherited resources dictionary given to a page,
// a direct annotation kept in an array); everywhere else objects are copied as their raw text.
std::string serializePdfValue(const CPdfObject& value);

}  // namespace quillon
