#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "frontend/model/ProcessType.h"

namespace quillon::model {

// Everything one run sends to the engine, in the engine's units (colours as 0xRRGGBB).
struct EngineJob {
    enum class Align { Unset, Left, Right, Center };

    ProcessType process = ProcessType::AddText;
    int32_t startPage = 1;
    int32_t endPage = 99999;
    std::string text;        // the stamp text, or the text whose links change
    std::string link;        // the link, or the part of a link to replace
    std::string newLink;     // the new link or part
    std::string textFile;    // list of texts to link
    std::string linkFile;    // list of text+link pairs
    std::string reportFile;  // the link report
    std::string linkAction = "Open a web page";
    std::string linkType = "Invisible Rectangle";
    std::string highlightStyle = "Invert";
    std::string lineThickness = "Thin";
    std::string lineStyle = "Solid";
    int32_t linkColor = 0;
    std::string font = "Arial";
    double fontSize = 11;
    int32_t fontAngle = 0;
    int32_t color = 0;
    bool fromRight = false;
    bool fromTop = false;
    double posv = 10;
    double posh = 20;
    Align align = Align::Unset;  // Unset: the engine keeps its alignment
    int32_t extendBoxHeight = 0;
    int32_t extendBoxWidth = 0;
    int32_t extendBoxLeft = 0;
    int32_t extendBoxBottom = 0;

    // Settings the desktop program never sends; the command line puts them first when given.
    std::optional<std::string> textLink;
    std::optional<std::string> fontFile;
    std::optional<bool> followRotation;
};

// Platform colour (red in the low byte) to the engine's 0xRRGGBB.
int32_t engineColor(uint32_t platformColor);

}  // namespace quillon::model
