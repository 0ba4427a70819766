#pragma once

#include <algorithm>
#include <string_view>

// Names of members, registry keys and ProgIDs compare without regard to ASCII case.
namespace quillon::com {

constexpr char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

}  // namespace quillon::com
