/*
 * Runs `mutool draw` in stext mode over page ranges and reads its XML by scanning tags, not
 * through an XML parser. Each `<page ` element starts a page, numbered from the first page of its
 * run. Each `<char ` element adds its x, y and the first character of its c attribute to the
 * latest page. muPdfPages joins the runs in order, and a failed run empties the whole result.
 */
#include "tests/text/MuPdfText.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "tests/support/Subprocess.h"

namespace quillon::testing {

namespace {

// The value of attribute `name` in the element text `element`, entities not yet decoded.
std::string_view attribute(std::string_view element, std::string_view name) {
    // The leading space stops a name from matching the end of a longer attribute name. Searching
    // for "c" therefore skips `ac="..."`. A missing attribute or an unclosed quote yields an empty
    // view, which later reads as 0.
    std::string key = " " + std::string(name) + "=\"";
    size_t at = element.find(key);
    if (at == std::string_view::npos) return {};
    at += key.size();
    size_t end = element.find('"', at);
    return end == std::string_view::npos ? std::string_view() : element.substr(at, end - at);
}

// The first character of XML attribute text: UTF-8 with the five named entities and numeric ones.
char32_t firstCharacter(std::string_view text) {
    if (text.empty()) return 0;
    if (text[0] == '&') {
        if (text.substr(0, 5) == "&amp;") return U'&';
        if (text.substr(0, 4) == "&lt;") return U'<';
        if (text.substr(0, 4) == "&gt;") return U'>';
        if (text.substr(0, 6) == "&quot;") return U'"';
        if (text.substr(0, 6) == "&apos;") return U'\'';
        if (text.substr(0, 3) == "&#x")
            return static_cast<char32_t>(std::strtoul(std::string(text.substr(3)).c_str(), nullptr, 16));
        if (text.substr(0, 2) == "&#")
            return static_cast<char32_t>(std::strtoul(std::string(text.substr(2)).c_str(), nullptr, 10));
    }
    // Bytes past the end read as 0, so a cut-off sequence never reads outside `text`.
    auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    unsigned lead = byte(0);
    if (lead < 0x80) return lead;
    // The lead byte gives the number of continuation bytes: 0xF0 and up means 3, 0xE0 and up means
    // 2, otherwise 1. The mask 0x3F >> n keeps the lead's payload bits. For C3 A9 that is (0xC3 &
    // 0x1F) << 6 | 0x29 = 0xE9.
    int n = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t c = lead & (0x3F >> n);
    for (int i = 1; i <= n; ++i)
        c = (c << 6) | (byte(i) & 0x3F);
    return c;
}

}  // namespace

std::vector<MuPdfPage> parseStext(const std::string& xml, int firstPage) {
    std::vector<MuPdfPage> pages;
    std::string_view text(xml);
    size_t pos = 0;
    for (;;) {
        size_t open = text.find('<', pos);
        if (open == std::string_view::npos) break;
        size_t close = text.find('>', open);
        if (close == std::string_view::npos) break;
        // The element text runs from '<' up to, but not including, the first '>' after it.
        std::string_view element = text.substr(open, close - open);
        pos = close + 1;
        if (element.substr(0, 6) == "<page ") {
            MuPdfPage page;
            // Pages are numbered by their position within this XML plus firstPage. The third page
            // of a run starting at 101 is therefore 103.
            page.number = firstPage + static_cast<int>(pages.size());
            pages.push_back(std::move(page));
        } else if (element.substr(0, 6) == "<char " && !pages.empty()) {
            MuPdfChar ch;
            ch.x = std::strtod(std::string(attribute(element, "x")).c_str(), nullptr);
            ch.y = std::strtod(std::string(attribute(element, "y")).c_str(), nullptr);
            ch.c = firstCharacter(attribute(element, "c"));
            pages.back().chars.push_back(ch);
        }
    }
    return pages;
}

std::vector<MuPdfPage> muPdfPages(const std::string& path, int first, int last, int chunk) {
    std::vector<MuPdfPage> pages;
    for (int from = first; from <= last; from += chunk) {
        // The last run is clipped to `last`. With first 1, last 250 and chunk 100, the runs are
        // 1-100, 101-200 and 201-250.
        int to = std::min(last, from + chunk - 1);
        testsupport::RunResult r = testsupport::run({"mutool", "draw", "-q", "-F", "stext", "-o", "-", path,
                                                     std::to_string(from) + "-" + std::to_string(to)});
        // A failing run also discards the pages of earlier runs.
        if (r.exitCode != 0) return {};
        std::vector<MuPdfPage> part = parseStext(r.out, from);
        pages.insert(pages.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    }
    return pages;
}

}  // namespace quillon::testing
