#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillon {

// The lines of a list file as UTF-8 text: each line less one leading space and its line break. A
// line saved as Windows-1252 reads as the same characters. No line is cut, however long. Nothing
// when the file cannot be read.
std::optional<std::vector<std::string>> readListLines(const std::string& path);

// One line of a text+link list: "text|link|horizontal|vertical|page".
struct LinkLine {
    std::string text;  // less one leading space
    std::string link;
    std::string horizontal;  // the fields as written; empty when absent
    std::string vertical;
    int page = 0;
    int separators = 0;
    bool positioned() const { return separators >= 3; }
};

// The fields of a text+link line by its number of "|": 1: text|link (the link is all the rest);
// 2: text|link|ignored; 3: text|link|horizontal (vertical and page 0); 4: all five, the page being
// all after the fourth "|"; 5 or more: as 4 but the page is 0. Nothing for a line without "|".
std::optional<LinkLine> parseLinkLine(const std::string& line);

// A decimal integer as C's atoi reads it: leading white space, a sign, digits up to the first other
// character; 0 when there is none. Values beyond the 32-bit range are held at its ends.
int leadingInteger(const std::string& text);

}  // namespace quillon
