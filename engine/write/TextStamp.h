#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/pdf/PageBox.h"
#include "engine/write/StampSettings.h"

namespace quillon {

// The objects that stamp a line of text on a page: the font descriptor and the TrueType font object
// (written once per output file, the font not embedded), and one content stream per page. Each
// object text starts with " 0 obj" and ends with "endobj\n"; the writer puts the object number in
// front.

// Where a stamp goes on one page, in the page's own (unrotated) space, all single precision.
// The box covers the text: on a page that is not turned its lower-left corner is the origin; on a
// turned page it lies along the run of the turned text. Placed for a link, the origin and the box's
// lower-left corner move down and left by the border's thickness.
struct StampPlacement {
    float x = 0;  // text origin
    float y = 0;
    float angle = 0;  // degrees, counter-clockwise
    float boxRight = 0;
    float boxTop = 0;
    float boxLeft = 0;
    float boxBottom = 0;
};

// The descriptor of the metrics table's entry for `font`. Throws CPdfException "Unknown font name"
// when the table has none.
std::string writeFontDescriptor(std::string_view font);

// The font object for `font` under the page resource name `resourceName` (such as "F123"), referring
// to the descriptor object `descriptorNumber`. Throws like writeFontDescriptor.
std::string writeFontObject(std::string_view font, std::string_view resourceName,
                            std::int32_t descriptorNumber);

// "r g b rg" and "[ r g b ]" for a colour value whose bits 16-23, 8-15, 0-7 are red, green, blue.
std::string fillColorOperator(std::uint32_t color);
std::string colorArray(std::uint32_t color);

// The stamp's width in points by the metrics table: the integer sum of the text's widths divided
// (as integers) by 72, times the font size, times 1/14.
double stampTextWidth(const StampSettings& settings);

// Places the stamp on a page with `box` (as written: llx lly urx ury) and effective rotation
// `rotation` (0..359, inherited and resolved). `withBorder` insets the origin by the link border's
// thickness, for the link laid over the stamp.
StampPlacement placeStamp(const StampSettings& settings, const PageBox& box, int rotation, bool withBorder);

// The content stream object that shows the stamp on the page, using the font under `resourceName`.
std::string writeStampContent(const StampSettings& settings, const PageBox& box, int rotation,
                              std::string_view resourceName);

}  // namespace quillon
