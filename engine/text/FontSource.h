#pragma once

#include <string_view>

#include "engine/pdf/PdfObject.h"

namespace quillon {

class PdfFont;

// Where the content interpreter gets the font a Tf names.
class FontSource {
  public:
    virtual ~FontSource() = default;
    // The font under `name` in the /Font entry of `resources` (a resolved resource dictionary, or
    // anything else for none), or nullptr. The font stays valid as long as this source. May throw
    // CPdfException when the font cannot be built.
    virtual const PdfFont* font(const CPdfObject& resources, std::string_view name) = 0;
    // Called before each page: fonts kept only for one page may go. True when some font handed out
    // before is gone (what was learnt about fonts by their address must then be forgotten).
    virtual bool startPage() { return false; }
};

}  // namespace quillon
