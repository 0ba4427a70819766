// The font name alias table.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/text/FontAlias.h"
#include "engine/text/StandardFont.h"

namespace quillon {
namespace {

// The table must hold exactly 51 pairs, sorted by alias, each found again by its alias and each
// naming a font that standardFont knows.
TEST(FontAlias, EveryPairIsFoundAndNamesAStandardFont) {
    auto aliases = fontAliases();
    EXPECT_EQ(aliases.size(), 51u);
    EXPECT_TRUE(std::is_sorted(aliases.begin(), aliases.end(),
                               [](const FontAlias& a, const FontAlias& b) { return a.alias < b.alias; }));
    for (const FontAlias& pair : aliases) {
        EXPECT_EQ(aliasFontName(pair.alias), pair.standardName) << pair.alias;
        EXPECT_NE(standardFont(pair.standardName), nullptr) << pair.standardName;
    }
}

TEST(FontAlias, MatchesExactly) {
    struct Case {
        const char* name;
        const char* standard;  // null: no alias
    };
    // Matching is exact: a case change, a missing comma, a prefix, a standard name itself and the
    // empty string all give no alias.
    const Case cases[] = {
        {"Arial", "Helvetica"},
        {"Arial,Bold", "Helvetica-Bold"},
        {"Arial-BoldItalicMT", "Helvetica-BoldOblique"},
        {"CourierNewPSMT", "Courier"},
        {"Symbol,Italic", "Symbol"},
        {"TimesNewRomanPSMT,Italic", "Times-Italic"},
        {"arial", nullptr},
        {"ArialBold", nullptr},
        {"Aria", nullptr},
        {"Helvetica", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        auto found = aliasFontName(c.name);
        if (c.standard == nullptr) {
            EXPECT_EQ(found, std::nullopt) << c.name;
        } else {
            EXPECT_EQ(found, c.standard) << c.name;
        }
    }
}

// A font named Arial,Bold with no widths is measured as Helvetica-Bold.
TEST(FontAlias, LeadsToTheStandardFontsWidths) {
    // Helvetica-Bold gives A a width of 722.
    const StandardFont* font = standardFont(*aliasFontName("Arial,Bold"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(standardGlyphWidth(*font, "A"), 722);
}

}  // namespace
}  // namespace quillon
