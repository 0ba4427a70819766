#pragma once

#include <cstdint>
#include <string>

#include "frontend/model/PositionSet.h"

namespace quillon::model {

// Colours as the platform keeps them: red in the low byte, green in the next, blue in the third.
using PlatformColor = std::uint32_t;

struct CmykValues {
    std::int32_t cyan = 0, magenta = 0, yellow = 0, black = 0;
    bool operator==(const CmykValues&) const = default;
};

// Every setting of the desktop program's main window; what a setup file holds.
struct SetupSettings {
    SetupSettings();

    std::string processType = "Add new text with link";
    std::string stampText = "click here";
    std::string link = "https://www.example.com/";
    std::string oldLink = "https://www.example.com/old/";  // the link part to change
    std::string reportFile;                                // home folder defaults, set by the constructor
    std::string textListFile;
    std::string textLinksFile;
    std::string linkType = "Invisible Rectangle";
    std::string linkStyle = "Invert";
    std::string linkThickness = "Thin";
    std::string linkLineStyle = "Solid";
    std::string linkAction = "Open a web page";
    PlatformColor linkColor = 0;
    std::int32_t extendWidth = 0;
    std::int32_t extendHeight = 0;
    std::int32_t shiftBottom = 0;
    std::int32_t shiftLeft = 0;
    std::string fontName = "Arial";
    std::string fontType = "TrueType";
    std::string fontFlags = "STD_ENCODING";
    double fontSize = 11;
    std::int32_t degrees = 0;  // 0 to 360
    PlatformColor textColor = 0;
    bool textCmyk = false;
    bool linkCmyk = false;
    CmykValues textCmykValues;
    CmykValues linkCmykValues;
    std::int32_t opacity = 100;  // 0 to 100
    std::int32_t startPage = 1;
    std::int32_t endPage = 99999;
    std::int32_t numberingStart = 1;
    std::int32_t numberingEnd = 99999;
    bool forcePortrait = true;
    PositionSet current;
    PositionSet allOdd;
    PositionSet even = PositionSet::evenPageDefaults();
    bool applyToAll = true;
    bool applyToEven = false;
    bool samePosition = true;
    bool oddEvenDifferent = false;
    std::string inputName;
    std::string outputName;
    std::string previewText;

    // Keeps the current position set as the all/odd set (apply to all) or the even set, as a run and
    // every save do.
    void storeCurrentPositions();
    // What every setup-file load sets before it reads the file.
    void resetForLoad();

    bool operator==(const SetupSettings&) const = default;
};

}  // namespace quillon::model
