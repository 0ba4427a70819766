/*
 * Names the metrics tiers, marks the two approximate ones, and normalises font names for lookup.
 */
#include "engine/text/FontMetrics.h"

namespace quillon {

std::string_view fontMetricsTierName(FontMetricsTier tier) {
    switch (tier) {
        case FontMetricsTier::Exact:
            return "exact";
        case FontMetricsTier::Metric:
            return "metric";
        case FontMetricsTier::Measured:
            return "measured";
        case FontMetricsTier::Approximate:
            return "approximate";
        case FontMetricsTier::Substitute:
            return "substitute";
        case FontMetricsTier::FontsFile:
            return "fonts file";
    }
    // Reached only for a value outside the enumerators, such as a cast integer.
    return "unknown";
}

bool isApproximate(FontMetricsTier tier) {
    return tier == FontMetricsTier::Approximate || tier == FontMetricsTier::Substitute;
}

std::string normalisedFontName(std::string_view name) {
    std::string result;
    result.reserve(name.size());
    for (char c : name) {
        // Digits, punctuation and bytes above 127 are dropped, so "Arial-Bold" and "Arial,Bold"
        // both give "ArialBold"; a name without letters gives "".
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) result.push_back(c);
    }
    return result;
}

}  // namespace quillon
