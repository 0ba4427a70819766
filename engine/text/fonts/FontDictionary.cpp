#include "engine/text/fonts/FontDictionary.h"

#include "engine/pdf/PdfDict.h"
#include "engine/text/fonts/FontFactory.h"

namespace quillon {

std::shared_ptr<const PdfFont> FontCache::find(int32_t num, int32_t gen, std::string_view tag) const {
    // The key is built whole: clang 14 cannot compare a tuple holding a string with one holding a view.
    auto it = fonts_.find(std::make_tuple(num, gen, std::string(tag)));
    return it == fonts_.end() ? nullptr : it->second;
}

void FontCache::add(int32_t num, int32_t gen, std::shared_ptr<const PdfFont> font) {
    if (font) fonts_.emplace(std::make_tuple(num, gen, font->tag()), std::move(font));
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
        if (byReference && cache) font = cache->find(raw.getRefNum(), raw.getRefGen(), tag);
        if (!font) {
            CPdfObject value = raw.resolve(lookup);
            if (value.isDict() && value.getDict()) {
                font = makeFont(tag, byReference ? raw.getRefNum() : 0, *value.getDict());
                if (byReference && cache) cache->add(raw.getRefNum(), raw.getRefGen(), font);
            }
        }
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
