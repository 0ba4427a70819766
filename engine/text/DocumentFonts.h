#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/text/FontSource.h"
#include "engine/text/fonts/FontDictionary.h"

namespace quillon {

class CXrefTable;

// A font that could not be built, with the font code's message: the scanner reports it as it stands
// instead of as damaged content.
class FontBuildFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The fonts of one document, built when a Tf first names them and kept for the document's life, so
// pages that share font objects share their fonts (a font written directly inside /Font is built
// again on each page that uses it).
class DocumentFonts : public FontSource {
  public:
    explicit DocumentFonts(CXrefTable* table) : table_(table) {}

    const PdfFont* font(const CPdfObject& resources, std::string_view name) override;
    // Drops what is kept only for the page being scanned.
    bool startPage() override;

  private:
    struct Direct {
        CPdfObject fontDict;  // held so its address stays unique while cached
        FontDictionary fonts;
    };
    FontDictionary buildFonts(const CPdfObject& resources);

    CXrefTable* table_;
    FontCache cache_;
    std::unordered_map<int32_t, FontDictionary> byObject_;  // by the /Font dictionary's object number
    std::map<const CPdfDict*, Direct> direct_;
};

}  // namespace quillon
