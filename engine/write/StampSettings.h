#pragma once

#include <cstdint>
#include <string>

namespace quillon {

// What the stamp builders read of a job's settings. The engine fills these from its job settings;
// this layer cannot see them.
struct StampSettings {
    std::string text;  // one line, Windows-1252 bytes
    std::string font = "Arial";
    std::string fontfile;     // extra font metrics file, loaded by the caller before the font objects
    std::uint32_t color = 0;  // text colour: red in bits 16-23, green 8-15, blue 0-7
    std::int32_t fontSize = 11;
    std::int32_t fontAngle = 0;          // degrees, counter-clockwise
    bool noforce = false;                // follow the page's rotation
    std::int32_t posh = 20;              // points from the left (or right) edge; -1 centres
    std::int32_t posv = 10;              // points from the bottom (or top) edge; -1 centres
    bool flipv = false;                  // posv is measured from the top edge
    bool fliph = false;                  // posh is measured from the right edge
    std::string align = "left";          // "left", "center", anything else aligns right
    std::string lineThickness = "Thin";  // the border inset of a stamp's link
    std::uint32_t linkcolor = 0;         // held with the stamp; the link builders read LinkLook's
};

// How a link annotation looks and what it does.
struct LinkLook {
    std::string highlightStyle = "Invert";
    std::string linkType = "Invisible Rectangle";
    std::string lineThickness = "Thin";
    std::string lineStyle = "Solid";
    std::string linkAction = "Open a web page";
    std::uint32_t linkcolor = 0;
    std::int32_t extendBoxWidth = 0;   // added to the right edge
    std::int32_t extendBoxHeight = 0;  // added to the top edge
    std::int32_t extendBoxLeft = 0;    // added to the left edge
    std::int32_t extendBoxBottom = 0;  // added to the bottom edge
};

// A place found in a page's text that gets a link.
struct MatchRecord {
    int page = 0;  // from 1
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::string target;
};

}  // namespace quillon
