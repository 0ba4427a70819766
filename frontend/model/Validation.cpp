/*
 * Parses main-window fields strictly: blanks and one leading plus sign are trimmed, then the whole
 * remainder must parse. The caller's value is written only when the text is taken.
 */
#include "frontend/model/Validation.h"

#include <charconv>

namespace quillon::model {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // The plus sign is removed only after the blanks, and only once, so "+ 5" fails on the blank
    // that follows it.
    if (text.starts_with('+')) text.remove_prefix(1);
    return text;
}

template <class T, class... Format>
bool parseWhole(std::string_view text, T& value, Format... format) {
    text = trimmed(text);
    T parsed{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed, format...);
    // The end check refuses trailing text: "12" gives 12, while "12a" and "" are refused, and
    // digits beyond the type's range make from_chars fail too.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

}  // namespace

std::optional<std::string> checkWhole(std::string_view text, std::int32_t& value) {
    if (!parseWhole(text, value)) return std::string(kNeedInteger);
    return std::nullopt;
}

std::optional<std::string> checkWholeInRange(std::string_view text, std::int32_t low, std::int32_t high,
                                             std::int32_t& value) {
    std::int32_t parsed = 0;
    // The text is parsed into a local first, so a refused or out-of-range text leaves value
    // untouched; with 0 and 360, "400" gives "Please enter an integer between 0 and 360."
    if (!parseWhole(text, parsed)) return std::string(kNeedInteger);
    if (parsed < low || parsed > high)
        return "Please enter an integer between " + std::to_string(low) + " and " + std::to_string(high) +
               ".";
    value = parsed;
    return std::nullopt;
}

std::optional<std::string> checkReal(std::string_view text, double& value) {
    // parseWhole serves reals too, with the general format passed to from_chars, so "1.5" and
    // "2e3" are both accepted.
    if (!parseWhole(text, value, std::chars_format::general)) return std::string(kNeedNumber);
    return std::nullopt;
}

}  // namespace quillon::model
