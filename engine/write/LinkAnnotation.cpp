#include "engine/write/LinkAnnotation.h"

#include "engine/write/PdfSyntax.h"
#include "engine/write/TextStamp.h"

namespace quillon {

namespace {

struct Rect {
    float x0, y0, x1, y1;
};

// The launch action of a stamp's link and of a match's link differ only in their spacing.
enum class LaunchSpacing { Stamp, Match };

Rect extended(Rect rect, const LinkLook& look) {
    rect.x1 += static_cast<float>(look.extendBoxWidth);
    rect.y1 += static_cast<float>(look.extendBoxHeight);
    rect.y0 += static_cast<float>(look.extendBoxBottom);
    rect.x0 += static_cast<float>(look.extendBoxLeft);
    return rect;
}

std::string highlightEntry(const std::string& style) {
    if (style == "None") return "/H/N\n";
    if (style == "Invert") return "/H/I\n";
    if (style == "Outline") return "/H/O\n";
    if (style == "Insert") return "/H/P\n";
    return {};
}

std::string widthEntry(const LinkLook& look) {
    if (look.linkType == "Invisible Rectangle") return "/W 0";
    if (look.lineThickness == "Thin") return "/W 1";
    if (look.lineThickness == "Medium") return "/W 3";
    if (look.lineThickness == "Thick") return "/W 5";
    return {};
}

std::string styleEntry(const std::string& style) {
    if (style == "Solid") return "/S/S";
    if (style == "Dashed") return "/S/D\n";
    if (style == "Underline") return "/S/U\n";
    return {};
}

std::string actionEntry(const std::string& action, std::string_view target, LaunchSpacing spacing) {
    const std::string string = pdfLiteralString(target);
    if (action == "Open a web page") return "/A<</URI" + string + "/S/URI>>\n";
    if (action != "Open a file") return {};
    if (spacing == LaunchSpacing::Stamp)
        return "/A<</F <</F" + string + "/Type/Filespec>>/S /Launch /NewWindow true>>\n";
    return "/A<</F <</F" + string + "/Type/Filespec>> /S/Launch/NewWindow true>>\n";
}

std::string linkObject(const LinkLook& look, const Rect& rect, std::string_view target,
                       LaunchSpacing spacing) {
    // Appended to one buffer: a match mode writes tens of thousands of these.
    std::string out;
    out.reserve(256 + target.size());
    out += " 0 obj\n<<\n";
    out += highlightEntry(look.highlightStyle);
    out += "/Type/Annot\n";
    out += "/Rect[ ";
    for (const float value : {rect.x0, rect.y0, rect.x1, rect.y1}) {
        appendPdfReal(out, value);
        out += ' ';
    }
    out += "]\n";
    out += "/C " + colorArray(look.linkcolor) + "\n";
    out += "/BS<<" + widthEntry(look) + "/Type/Border" + styleEntry(look.lineStyle) + ">>\n";
    out += "/Subtype/Link\n";
    out += actionEntry(look.linkAction, target, spacing);
    out += ">>\nendobj\n";
    return out;
}

}  // namespace

std::string writeStampLink(const StampSettings& settings, const LinkLook& look, std::string_view target,
                           const PageBox& box, int rotation) {
    const StampPlacement p = placeStamp(settings, box, rotation, true);
    const Rect rect = extended({p.boxLeft, p.boxBottom, p.boxRight, p.boxTop}, look);
    return linkObject(look, rect, target, LaunchSpacing::Stamp);
}

std::string writeMatchLink(const LinkLook& look, MatchRecord& match) {
    const Rect found{static_cast<float>(match.x0), static_cast<float>(match.y0), static_cast<float>(match.x1),
                     static_cast<float>(match.y1)};
    const Rect rect = extended(found, look);
    match.x0 = rect.x0;
    match.y0 = rect.y0;
    match.x1 = rect.x1;
    match.y1 = rect.y1;
    return linkObject(look, rect, match.target, LaunchSpacing::Match);
}

}  // namespace quillon
