/*
 * Writes link annotation objects for a LinkLook. The constructor turns the look's option strings
 * into the fixed text before and after the rectangle. linkObject joins that text around the four
 * numbers and adds the action for the target. stampLink places the stamp to get its box, matchLink
 * uses a match's box, and both grow the box by the extend values first. The free functions build a
 * writer for a single link.
 */
#include "engine/write/LinkAnnotation.h"

#include "engine/write/PdfSyntax.h"
#include "engine/write/TextStamp.h"

namespace quillon {

namespace {

using Rect = LinkWriter::Rect;
using LaunchSpacing = LinkWriter::LaunchSpacing;

// Width and height move the upper right corner, and bottom and left move the lower left corner.
// For (100,200,150,210) with extendBoxWidth 2 and extendBoxLeft -2, the result is x0=98 and
// x1=152.
Rect extended(Rect rect, const LinkLook& look) {
    rect.x1 += static_cast<float>(look.extendBoxWidth);
    rect.y1 += static_cast<float>(look.extendBoxHeight);
    rect.y0 += static_cast<float>(look.extendBoxBottom);
    rect.x0 += static_cast<float>(look.extendBoxLeft);
    return rect;
}

// An unknown style gives an empty string, so no /H key is written.
std::string highlightEntry(const std::string& style) {
    if (style == "None") return "/H/N\n";
    if (style == "Invert") return "/H/I\n";
    if (style == "Outline") return "/H/O\n";
    if (style == "Insert") return "/H/P\n";
    return {};
}

// An invisible rectangle gets width 0 whatever thickness is set. An unknown thickness leaves /W
// out.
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

// The target is written as a PDF literal string. "Open a web page" gives a URI action, "Open a
// file" gives a Launch action with a filespec, and any other action gives nothing.
std::string actionEntry(const std::string& action, std::string_view target, LaunchSpacing spacing) {
    const std::string string = pdfLiteralString(target);
    if (action == "Open a web page") return "/A<</URI" + string + "/S/URI>>\n";
    if (action != "Open a file") return {};
    if (spacing == LaunchSpacing::Stamp)
        return "/A<</F <</F" + string + "/Type/Filespec>>/S /Launch /NewWindow true>>\n";
    return "/A<</F <</F" + string + "/Type/Filespec>> /S/Launch/NewWindow true>>\n";
}

}  // namespace

LinkWriter::LinkWriter(const LinkLook& look) : look_(look) {
    // head_ ends inside the /Rect array, so linkObject writes the numbers next.
    head_ = " 0 obj\n<<\n" + highlightEntry(look.highlightStyle) + "/Type/Annot\n/Rect[ ";
    middle_ = "]\n/C " + colorArray(look.linkcolor) + "\n/BS<<" + widthEntry(look) + "/Type/Border" +
              styleEntry(look.lineStyle) + ">>\n/Subtype/Link\n";
}

std::string LinkWriter::linkObject(const Rect& rect, std::string_view target, LaunchSpacing spacing) const {
    std::string out;
    out.reserve(head_.size() + middle_.size() + 128 + target.size());
    out += head_;
    // Each number is followed by a space, and middle_ closes the array with "]".
    for (const float value : {rect.x0, rect.y0, rect.x1, rect.y1}) {
        appendPdfReal(out, value);
        out += ' ';
    }
    out += middle_;
    out += actionEntry(look_.linkAction, target, spacing);
    out += ">>\nendobj\n";
    return out;
}

std::string LinkWriter::stampLink(const StampSettings& settings, std::string_view target, const PageBox& box,
                                  int rotation) const {
    // The box comes from the stamp as placed on this page's box and rotation.
    const StampPlacement p = placeStamp(settings, box, rotation, true);
    const Rect rect = extended({p.boxLeft, p.boxBottom, p.boxRight, p.boxTop}, look_);
    return linkObject(rect, target, LaunchSpacing::Stamp);
}

std::string LinkWriter::matchLink(MatchRecord& match) const {
    const Rect found{static_cast<float>(match.x0), static_cast<float>(match.y0), static_cast<float>(match.x1),
                     static_cast<float>(match.y1)};
    const Rect rect = extended(found, look_);
    // The grown box is written back, so the caller holds the link's area. The doubles are narrowed
    // to float first.
    match.x0 = rect.x0;
    match.y0 = rect.y0;
    match.x1 = rect.x1;
    match.y1 = rect.y1;
    return linkObject(rect, match.target, LaunchSpacing::Match);
}

std::string writeStampLink(const StampSettings& settings, const LinkLook& look, std::string_view target,
                           const PageBox& box, int rotation) {
    // This builds a new writer for each call, which rebuilds the look's fixed text every time. A
    // LinkWriter that is kept builds it only once.
    return LinkWriter(look).stampLink(settings, target, box, rotation);
}

std::string writeMatchLink(const LinkLook& look, MatchRecord& match) {
    return LinkWriter(look).matchLink(match);
}

}  // namespace quillon
