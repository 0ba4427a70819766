#pragma once

#include <string>

#include "engine/text/fonts/PdfFont.h"

namespace quillon {

// Sets a code's Unicode mapping from a character map's text: values that are no Unicode scalar value
// (beyond U+10FFFF, lone surrogates) and U+0000 are left out, the Latin ligatures U+FB00 to U+FB06
// become their letters, and at most 8 characters are kept.
void putUnicode(FontCode& code, std::u32string text);

}  // namespace quillon
