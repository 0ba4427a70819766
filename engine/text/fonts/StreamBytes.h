#pragma once

#include <cstddef>
#include <string>

#include "engine/pdf/PdfObject.h"

namespace quillon {

// The decoded bytes of a stream object from its start, at most `limit` of them (a longer stream is
// cut there). Empty for anything that is not a stream.
std::string readStreamBytes(const CPdfObject& stream, size_t limit);

}  // namespace quillon
