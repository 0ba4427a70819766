#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/text/fonts/PdfFont.h"

namespace quillon {

class CPdfDict;

// Builds the font of a font dictionary by its /Subtype: Type1 and MMType1 (Type 1), Type1C, Type3 and
// TrueType as simple fonts, Type0 as a composite font, anything else (or none) as a simple font of
// unknown kind. `objectNumber` is the dictionary's object number when /Font gave a reference, else 0.
// Throws CPdfException with the messages of the font rules.
std::shared_ptr<const PdfFont> makeFont(std::string tag, int32_t objectNumber, const CPdfDict& dict);

}  // namespace quillon
