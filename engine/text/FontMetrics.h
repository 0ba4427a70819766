#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quillon {

// How far the metrics of a font metrics table entry can be trusted.
enum class FontMetricsTier {
    Exact,        // the font's own widths
    Metric,       // a font made to the same widths
    Measured,     // widths measured from the real font; gaps derived
    Approximate,  // a related font
    Substitute,   // a stand-in of similar style
    FontsFile,    // read from a fonts file
};

// "exact", "metric", "measured", "approximate", "substitute" or "fonts file".
std::string_view fontMetricsTierName(FontMetricsTier tier);

// True for the tiers whose widths may be far from the real font's: a font list marks these.
bool isApproximate(FontMetricsTier tier);

// Lower-left x, lower-left y, upper-right x, upper-right y, in thousandths of an em.
using FontBox = std::array<std::int32_t, 4>;
// Advance widths of codes 0 to 255, in thousandths of an em.
using FontWidths = std::array<std::int32_t, 256>;

// One entry of the font metrics table.
struct FontMetrics {
    std::string_view name;
    FontBox box;
    FontWidths widths;
    FontMetricsTier tier;
    std::string_view source;  // where the values come from (a fonts file: its path)
};

// The 161 built-in entries in table order (generated data).
std::span<const FontMetrics> builtinFontMetrics();

// The name with every byte removed that is not an ASCII letter: "Arial,Bold" -> "ArialBold".
std::string normalisedFontName(std::string_view name);

}  // namespace quillon
