#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/pdf/PdfObject.h"
#include "engine/text/fonts/PdfFont.h"

namespace quillon {

class CXrefTable;

// The fonts of one resource dictionary's /Font entry, in the order of its entries. An entry that is
// not a dictionary, or whose font failed to build, has no font. Font construction errors that the
// font rules name are thrown as CPdfException with their message.
class FontDictionary {
public:
    // `resources` is a resource dictionary (resolved); a missing or ill-typed /Font gives no fonts.
    static FontDictionary build(const CPdfObject& resources, CXrefTable* table);

    // The first font whose tag equals `name` byte for byte, or nullptr.
    const PdfFont* findFont(std::string_view name) const;

    std::vector<std::shared_ptr<const PdfFont>> fonts;
};

}  // namespace quillon
