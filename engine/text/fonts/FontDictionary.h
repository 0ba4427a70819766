#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/pdf/PdfObject.h"
#include "engine/text/fonts/PdfFont.h"

namespace quillon {

class CXrefTable;

// Fonts already built for one document, by the object number and generation of their font dictionary
// and the tag they stand under. Fonts are immutable, so a font used on 2,000 pages is built once and
// shared; a font written directly inside /Font (no object of its own) is never kept. Keep a cache no
// longer than its document.
class FontCache {
  public:
    std::shared_ptr<const PdfFont> find(int32_t num, int32_t gen, std::string_view tag) const;
    void add(int32_t num, int32_t gen, std::shared_ptr<const PdfFont> font);
    size_t size() const { return size_; }

  private:
    using ByTag = std::map<std::string, std::shared_ptr<const PdfFont>, std::less<>>;
    std::map<std::pair<int32_t, int32_t>, ByTag> fonts_;  // by (number, generation), then tag
    size_t size_ = 0;
};

// The fonts of one resource dictionary's /Font entry, in the order of its entries. An entry that is
// not a dictionary, or whose font failed to build, has no font. Font construction errors that the
// font rules name are thrown as CPdfException with their message.
class FontDictionary {
  public:
    // `resources` is a resource dictionary (resolved); a missing or ill-typed /Font gives no fonts.
    // With a cache, fonts given by reference are taken from it or built and added to it; the result is
    // the same as without.
    static FontDictionary build(const CPdfObject& resources, CXrefTable* table, FontCache* cache = nullptr);

    // The first font whose tag equals `name` byte for byte, or nullptr.
    const PdfFont* findFont(std::string_view name) const;

    std::vector<std::shared_ptr<const PdfFont>> fonts;
};

}  // namespace quillon
