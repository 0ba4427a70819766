/*
 * Builds the font list of a /Font resource dictionary, with an optional per-document cache keyed
 * by (object number, generation) and then tag. build takes a referenced font from the cache when
 * it is present; otherwise it resolves the entry, builds it through makeFont and caches it.
 */
#include "engine/text/fonts/FontDictionary.h"

#include "engine/pdf/PdfDict.h"
#include "engine/text/fonts/FontFactory.h"

namespace quillon {

std::shared_ptr<const PdfFont> FontCache::find(int32_t num, int32_t gen, std::string_view tag) const {
    auto object = fonts_.find({num, gen});
    if (object == fonts_.end()) return nullptr;
    auto it = object->second.find(tag);
    return it == object->second.end() ? nullptr : it->second;
}

void FontCache::add(int32_t num, int32_t gen, std::shared_ptr<const PdfFont> font) {
    if (!font) return;
    std::string tag = font->tag();
    // The same (num, gen, tag) is stored only once: a second add keeps the first font, and size_
    // counts only the entries actually inserted.
    if (fonts_[{num, gen}].emplace(std::move(tag), std::move(font)).second) ++size_;
}

FontDictionary FontDictionary::build(const CPdfObject& resources, CXrefTable* table, FontCache* cache) {
    FontDictionary result;
    if (!resources.isDict() || !resources.getDict()) return result;
    CPdfObject fontsObject =
        resources.getDict()->getRaw("Font").resolve(table ? table : resources.getDict()->table());
    if (!fontsObject.isDict() || !fontsObject.getDict()) return result;
    const CPdfDict& fontsDict = *fontsObject.getDict();
    CXrefTable* lookup = table ? table : fontsDict.table();
    for (const auto& [tag, raw] : fontsDict) {
        std::shared_ptr<const PdfFont> font;
        bool byReference = raw.isRef();
        // The tag is part of the key because each built font carries the tag it was built under,
        // and one font dictionary may be listed under several tags.
        if (byReference && cache) font = cache->find(raw.getRefNum(), raw.getRefGen(), tag);
        if (!font) {
            CPdfObject value = raw.resolve(lookup);
            if (value.isDict() && value.getDict()) {
                font = makeFont(tag, byReference ? raw.getRefNum() : 0, *value.getDict());
                if (byReference && cache) cache->add(raw.getRefNum(), raw.getRefGen(), font);
            }
        }
        // A null is pushed for an entry that is not a dictionary, so positions in fonts follow
        // /Font's entry order.
        result.fonts.push_back(std::move(font));
    }
    return result;
}

const PdfFont* FontDictionary::findFont(std::string_view name) const {
    for (const auto& font : fonts) {
        if (font && font->tag() == name) return font.get();
    }
    return nullptr;
}

}  // namespace quillon
