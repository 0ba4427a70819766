#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The checks made when the main window's fields are read. Each returns the message to show when the
// text is refused, and nothing (with the value stored) when it is taken.
namespace quillon::model {

inline constexpr std::string_view kNeedInteger = "Please enter an integer.";
inline constexpr std::string_view kNeedNumber = "Please enter a number.";

// A whole number, blanks around it allowed.
std::optional<std::string> checkWhole(std::string_view text, std::int32_t& value);
// A whole number from `low` to `high`: "Please enter an integer between LOW and HIGH."
std::optional<std::string> checkWholeInRange(std::string_view text, std::int32_t low, std::int32_t high,
                                             std::int32_t& value);
// A real number, blanks around it allowed.
std::optional<std::string> checkReal(std::string_view text, double& value);

}  // namespace quillon::model
