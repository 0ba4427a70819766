/*
 * Answers each Tf lookup from cached font dictionaries. A /Font given by reference is cached by
 * its object number for the document's life, while a direct /Font dictionary is cached by its
 * address until startPage clears it. Parser errors raised while building are rethrown as
 * FontBuildFailure with the same message.
 */
#include "engine/text/DocumentFonts.h"

#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfException.h"

namespace quillon {

FontDictionary DocumentFonts::buildFonts(const CPdfObject& resources) {
    try {
        return FontDictionary::build(resources, table_, &cache_);
    } catch (const CPdfException& e) {
        throw FontBuildFailure(e.message());
    }
}

const PdfFont* DocumentFonts::font(const CPdfObject& resources, std::string_view name) {
    if (!resources.isDict()) return nullptr;
    CPdfObject raw = resources.getDict()->getRaw("Font");
    if (raw.isRef()) {
        auto it = byObject_.find(raw.getRefNum());
        // The whole resource dictionary is passed to the build, not just the /Font entry.
        if (it == byObject_.end()) it = byObject_.emplace(raw.getRefNum(), buildFonts(resources)).first;
        return it->second.findFont(name);
    }
    if (!raw.isDict()) return nullptr;
    auto it = direct_.find(raw.getDict().get());
    if (it == direct_.end())
        it = direct_.emplace(raw.getDict().get(), Direct{raw, buildFonts(resources)}).first;
    return it->second.fonts.findFont(name);
}

bool DocumentFonts::startPage() {
    // Fonts of a direct /Font dictionary that were read by reference stay in the cache; only those
    // written inside it are gone with it.
    bool dropping = false;
    for (const auto& [dict, direct] : direct_)
        for (const std::shared_ptr<const PdfFont>& font : direct.fonts.fonts)
            dropping = dropping || font.use_count() == 1;
    direct_.clear();
    return dropping;
}

}  // namespace quillon
