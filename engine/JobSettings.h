#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Every job setting of one engine instance, one field per property, with the values a new instance
// starts with. Texts that go into PDF content or are matched against page text hold Windows-1252
// bytes; file names hold the bytes given; link targets hold UTF-8. Flags hold 0 or 1.
namespace quillon {

struct JobSettings {
    std::int32_t startPage = 1;
    std::int32_t endPage = 99999;  // 99999: up to the last page
    std::string font = "Arial";
    std::string fontfile;
    std::int32_t color = 0;
    std::int32_t fontSize = 11;
    std::int32_t fontAngle = 0;
    std::int32_t noforce = 0;
    std::int32_t posh = 20;
    std::int32_t posv = 10;
    std::int32_t flipv = 0;
    std::int32_t fliph = 0;
    std::string align = "left";
    std::int32_t extendBoxHeight = 0;
    std::int32_t extendBoxWidth = 0;
    std::int32_t extendBoxLeft = 0;
    std::int32_t extendBoxBottom = 0;
    std::int32_t remove = 0;
    std::int32_t change = 0;
    std::int32_t changepart = 0;
    std::int32_t create = 0;
    std::int32_t report = 0;
    std::int32_t add = 1;
    std::string listFile;
    std::string strText;
    std::string strLink;
    std::string strNewLink;
    std::string strTextLink;
    std::string strLinkType = "Invisible Rectangle";
    std::string strHighlightStyle = "Invert";
    std::string strLineThickness = "Thin";
    std::string strLineStyle = "Solid";
    std::string strLinkAction = "Open a web page";
    std::int32_t linkcolor = 0;
    std::string strReportFilename;
    std::string message;  // what getQuillonFile hands back; set by the job driver

    // The flag value a put stores: 1 for any non-zero value.
    static constexpr std::int32_t flag(std::int32_t value) { return value != 0 ? 1 : 0; }
};

// Markers that stand in strText for the list file named in listFile.
inline constexpr std::string_view kTextFileMarker = "[TEXTFILE]";
inline constexpr std::string_view kLinkFileMarker = "[LINKFILE]";

}  // namespace quillon
