/*
 * Dispatches a font dictionary to one of two builders by /Subtype. A missing or non-name subtype
 * reads as the empty string, which matches none of the names and so yields a SimpleFont of kind
 * Unknown.
 */
#include "engine/text/fonts/FontFactory.h"

#include "engine/pdf/PdfDict.h"
#include "engine/text/fonts/CompositeFont.h"
#include "engine/text/fonts/SimpleFont.h"

namespace quillon {

std::shared_ptr<const PdfFont> makeFont(std::string tag, int32_t objectNumber, const CPdfDict& dict) {
    CPdfObject subtype = dict.get("Subtype");
    std::string kind = subtype.isName() ? subtype.getText() : std::string();
    if (kind == "Type0") return CompositeFont::build(std::move(tag), objectNumber, dict);
    FontKind simpleKind = FontKind::Unknown;
    if (kind == "Type1" || kind == "MMType1") {
        simpleKind = FontKind::Type1;
    } else if (kind == "Type1C") {
        simpleKind = FontKind::Type1C;
    } else if (kind == "Type3") {
        simpleKind = FontKind::Type3;
    } else if (kind == "TrueType") {
        simpleKind = FontKind::TrueType;
    }
    return SimpleFont::build(std::move(tag), objectNumber, dict, simpleKind);
}

}  // namespace quillon
