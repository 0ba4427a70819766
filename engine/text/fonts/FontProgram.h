#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// What a simple font learns from its embedded Type 1 or compact (CFF) program: the font's own name
// and its built-in encoding. Glyph outlines and widths are never read.
struct FontProgramInfo {
    std::optional<std::string> fontName;
    // The built-in encoding, one glyph name per code (empty: the code has none); nothing when the
    // program gives no encoding.
    std::optional<std::array<std::string, 256>> encoding;
};

// The clear-text part of a Type 1 program: "/FontName /Name" within the first 50 lines, and
// "/Encoding StandardEncoding def" or "/Encoding 256 array" followed by "dup code /name put" lines
// (at most 300) up to the line whose second word is "def". Never fails: what it does not find stays
// unknown. Lines are cut at 255 bytes.
FontProgramInfo readType1Program(std::string_view program);

// A compact font format program: the first name of its Name INDEX, and, unless its Top DICT begins
// with ROS or SyntheticBase, its encoding (standard, expert or custom, with supplements) named through
// its charset and strings. Nothing when the program does not parse (every structure is checked
// against the end of the data).
std::optional<FontProgramInfo> readCompactProgram(std::string_view program);

}  // namespace quillon
