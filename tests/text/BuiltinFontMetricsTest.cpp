// The generated table of the 161 stamp fonts: names and order, the reference rows, and the shape of
// the data.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/text/FontMetrics.h"
#include "engine/text/StandardFont.h"

namespace quillon {
namespace {

// These names follow the table's own order, which is not alphabetical: "BookAntiqua-Bold" follows
// "Algerian" while plain "BookAntiqua" sits after "BernardMTCondensed", "Helvetica-Bold" precedes
// "Helvetica", and "Times-Roman" comes after "Times-Italic". A list rewritten in sorted order
// would fail HoldsTheNamesInTableOrder, so any change to the table's membership or order must be
// mirrored here entry for entry.
const std::vector<std::string> kNamesInOrder = {"Algerian",
                                                "BookAntiqua-Bold",
                                                "BookAntiqua-BoldItalic",
                                                "BookAntiqua-Italic",
                                                "Arial",
                                                "Arial-Bold",
                                                "Arial-BoldItalic",
                                                "Arial-Italic",
                                                "ArialNarrow",
                                                "ArialNarrow-Bold",
                                                "ArialNarrow-BoldItalic",
                                                "ArialNarrow-Italic",
                                                "ArialUnicodeMS",
                                                "ArialBlack",
                                                "BaskervilleOldFace",
                                                "Bauhaus93",
                                                "BellMT",
                                                "BellMT-Bold",
                                                "BellMT-Italic",
                                                "BernardMTCondensed",
                                                "BookAntiqua",
                                                "BodoniMTPosterCompressed",
                                                "BookmanOldStyle",
                                                "BookmanOldStyle-Bold",
                                                "BookmanOldStyle-BoldItalic",
                                                "BookmanOldStyle-Italic",
                                                "BritannicBold",
                                                "BerlinSansFB-Bold",
                                                "BerlinSansFBDemi-Bold",
                                                "BerlinSansFB",
                                                "Broadway",
                                                "BrushScriptMT-Italic",
                                                "BookshelfSymbol7",
                                                "CalifornianFB-Bold",
                                                "CalifornianFB-Italic",
                                                "CalifornianFB",
                                                "Centaur",
                                                "Century",
                                                "Chiller",
                                                "ColonnaMT",
                                                "ComicSansMS",
                                                "ComicSansMS-Bold",
                                                "CooperBlack",
                                                "CourierNew",
                                                "CourierNew-Bold",
                                                "CourierNew-BoldItalic",
                                                "CourierNew-Italic",
                                                "Courier-Bold",
                                                "Courier-BoldOblique",
                                                "Courier-Oblique",
                                                "Courier",
                                                "EstrangeloEdessa",
                                                "FranklinGothicMedium",
                                                "FranklinGothicMedium-Italic",
                                                "FreestyleScript",
                                                "FootlightMTLight",
                                                "Garamond",
                                                "Garamond-Bold",
                                                "Garamond-Italic",
                                                "Gautami",
                                                "Georgia",
                                                "Georgia-Bold",
                                                "Georgia-Italic",
                                                "Georgia-BoldItalic",
                                                "CenturyGothic",
                                                "CenturyGothic-Bold",
                                                "CenturyGothic-BoldItalic",
                                                "CenturyGothic-Italic",
                                                "HarlowSolidItalic-Italic",
                                                "Harrington",
                                                "Haettenschweiler",
                                                "Helvetica-Bold",
                                                "Helvetica-BoldOblique",
                                                "Helvetica-Oblique",
                                                "Helvetica",
                                                "HighTowerText",
                                                "HighTowerText-Italic",
                                                "Impact",
                                                "InformalRoman",
                                                "KristenITC",
                                                "Jokerman",
                                                "JuiceITC",
                                                "Kartika",
                                                "KunstlerScript",
                                                "Latha",
                                                "WideLatin",
                                                "LucidaBright",
                                                "LucidaBright-Demibold",
                                                "LucidaBright-DemiboldItalic",
                                                "LucidaBright-Italic",
                                                "LucidaCalligraphy-Italic",
                                                "LucidaFax",
                                                "LucidaFax-Demibold",
                                                "LucidaFax-DemiboldItalic",
                                                "LucidaFax-Italic",
                                                "LucidaHandwriting-Italic",
                                                "LucidaSans",
                                                "LucidaSans-DemiboldRoman",
                                                "LucidaSans-DemiboldItalic",
                                                "LucidaSans-Italic",
                                                "LucidaConsole",
                                                "LucidaSansUnicode",
                                                "Magneto-Bold",
                                                "Mangal",
                                                "Marlett",
                                                "MaturaMTScriptCapitals",
                                                "MicrosoftSansSerif",
                                                "Mistral",
                                                "MonotypeCorsiva",
                                                "MVBoli",
                                                "NiagaraEngraved",
                                                "NiagaraSolid",
                                                "OldEnglishTextMT",
                                                "Onyx",
                                                "PalatinoLinotype",
                                                "PalatinoLinotype-Bold",
                                                "PalatinoLinotype-BoldItalic",
                                                "PalatinoLinotype-Italic",
                                                "Parchment",
                                                "Playbill",
                                                "PoorRichard",
                                                "Raavi",
                                                "Ravie",
                                                "MSReferenceSansSerif",
                                                "MSReferenceSpecialty",
                                                "ShowcardGothic",
                                                "Shruti",
                                                "SimHei",
                                                "SnapITC",
                                                "Stencil",
                                                "Sylfaen",
                                                "SymbolMT",
                                                "Tahoma",
                                                "Tahoma-Bold",
                                                "TempusSansITC",
                                                "Times-Bold",
                                                "Times-BoldItalic",
                                                "Times-Italic",
                                                "Times-Roman",
                                                "TimesNewRoman",
                                                "TimesNewRoman-Bold",
                                                "TimesNewRoman-BoldItalic",
                                                "TimesNewRoman-Italic",
                                                "TrebuchetMS",
                                                "TrebuchetMS-Bold",
                                                "TrebuchetMS-BoldItalic",
                                                "TrebuchetMS-Italic",
                                                "Tunga",
                                                "Verdana",
                                                "Verdana-Bold",
                                                "Verdana-Italic",
                                                "Verdana-BoldItalic",
                                                "VinerHandITC",
                                                "Vivaldi-Italic",
                                                "VladimirScript",
                                                "Vrinda",
                                                "Webdings",
                                                "Wingdings",
                                                "Wingdings2",
                                                "Wingdings3",
                                                "ZapfDingbats"};

// Returns the first entry whose name equals name exactly, or nullptr when none does. Because it
// compares the names as they stand rather than through normalisedFontName, it reaches Wingdings2
// and Wingdings3 as their own entries instead of finding Wingdings, which the lookup by normalised
// name would return.
const FontMetrics* builtin(std::string_view name) {
    for (const FontMetrics& entry : builtinFontMetrics()) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

TEST(BuiltinFontMetrics, HoldsTheNamesInTableOrder) {
    std::vector<std::string> names;
    for (const FontMetrics& entry : builtinFontMetrics())
        names.emplace_back(entry.name);
    // Comparing the whole vectors checks count and order together: an added, dropped, renamed or
    // moved entry fails, and the failure shows both lists side by side.
    EXPECT_EQ(names, kNamesInOrder);
}

// Normalising keeps letters only, so the digits of Wingdings2 and Wingdings3 fall away: a lookup of
// either finds Wingdings, the first of the three. No other names collide.
TEST(BuiltinFontMetrics, OnlyTheWingdingsShareANormalisedName) {
    std::set<std::string> normalised;
    std::vector<std::string> shadowed;
    for (const FontMetrics& entry : builtinFontMetrics()) {
        // insert reports false when the normalised name is already held. Walking in table order
        // keeps the first holder and records each later one, so Wingdings, which comes first, is
        // kept and only Wingdings2 and Wingdings3 are recorded, in that order.
        if (!normalised.insert(normalisedFontName(entry.name)).second) shadowed.emplace_back(entry.name);
    }
    // The expected list fixes both which names collide and in what order. Any new entry whose
    // normalised name matches an earlier one would be appended to shadowed and fail here.
    EXPECT_EQ(shadowed, (std::vector<std::string>{"Wingdings2", "Wingdings3"}));
}

struct ReferenceRow {
    const char* name;
    // Compared whole. Its four values follow the layout EveryEntryIsWellFormed checks: the first
    // is below the third and the second below the fourth.
    FontBox box;
    std::array<std::int32_t, 7> widths;  // codes 0, 32, 65, 97, 128, 146, 160
};

TEST(BuiltinFontMetrics, ReferenceRowsHoldExactly) {
    // Arial and Helvetica agree at codes 32, 65 and 97 (278, 667, 556) but differ at 0, 128, 146
    // and 160. Arial follows Windows-1252, where 146 is quoteright at 222, while Helvetica follows
    // its own codes and holds 600 at all four. Arial's 750 at code 0 equals the width
    // WindowsCodePageEntriesFollowWindows1252 expects at 0x81, an empty code. CourierNew holds 600
    // at all seven codes, code 0 included.
    const ReferenceRow rows[] = {
        {"Arial", {-46, -210, 1000, 896}, {750, 278, 667, 556, 556, 222, 278}},
        {"TimesNewRoman", {-77, -216, 1009, 896}, {778, 250, 722, 444, 500, 333, 250}},
        {"CourierNew", {-13, -274, 638, 783}, {600, 600, 600, 600, 600, 600, 600}},
        {"Helvetica", {-166, -225, 1000, 931}, {600, 278, 667, 556, 600, 600, 600}},
        {"Algerian", {-188, -224, 1017, 888}, {250, 250, 757, 757, 587, 220, 250}},
    };
    // Parallel to ReferenceRow::widths: codes[i] is the code whose expected width is widths[i].
    // For example, i = 2 pairs code 65 with Arial's 667 and Helvetica's 667.
    const int codes[] = {0, 32, 65, 97, 128, 146, 160};
    for (const ReferenceRow& row : rows) {
        const FontMetrics* entry = builtin(row.name);
        // ASSERT stops the test at the first missing name, because entry is dereferenced on the
        // next lines.
        ASSERT_NE(entry, nullptr) << row.name;
        EXPECT_EQ(entry->box, row.box) << row.name;
        // The bound 7 must match both arrays; a new code has to be added to codes and to every
        // row's widths at the same position.
        for (std::size_t i = 0; i < 7; ++i)
            EXPECT_EQ(entry->widths[codes[i]], row.widths[i]) << row.name << " code " << codes[i];
    }
}

// The standard-font-named entries hold widths by the font's own codes: the width at a code is the
// width of the glyph that code names in that font.
TEST(BuiltinFontMetrics, StandardNamedEntriesFollowTheFontsOwnCodes) {
    struct Case {
        // This is the table entry under test. It differs from font for SymbolMT, which is checked
        // against the standard font named Symbol.
        const char* entry;
        const char* font;
        int code;
        const char* glyph;
    };
    const Case cases[] = {
        {"Helvetica", "Helvetica", 39, "quoteright"},  // 146 in Windows-1252
        {"Helvetica", "Helvetica", 96, "quoteleft"},  {"Times-Roman", "Times-Roman", 225, "AE"},
        {"Courier-Bold", "Courier-Bold", 65, "A"},    {"ZapfDingbats", "ZapfDingbats", 65, "a10"},
        {"ZapfDingbats", "ZapfDingbats", 128, "a89"}, {"SymbolMT", "Symbol", 97, "alpha"},
        {"SymbolMT", "Symbol", 160, "Euro"},
    };
    for (const Case& c : cases) {
        const StandardFont* font = standardFont(c.font);
        // ASSERT ends the test when the standard font is unknown, before *font is used.
        ASSERT_NE(font, nullptr);
        // The expected width is looked up in the standard font by glyph name, not by code. The
        // check therefore holds only if the entry maps each code to the glyph that font's own
        // encoding puts there. For example, Helvetica's code 39 must carry quoteright's width, not
        // that of the straight apostrophe that code 39 is in ASCII.
        EXPECT_EQ(builtin(c.entry)->widths[c.code], standardGlyphWidth(*font, c.glyph).value())
            << c.entry << " code " << c.code;
    }
    // Codes StandardEncoding leaves empty hold 600.
    for (int code : {0, 31, 127, 128, 160, 192, 209, 255})
        EXPECT_EQ(builtin("Times-Bold")->widths[code], 600) << code;
}

TEST(BuiltinFontMetrics, WindowsCodePageEntriesFollowWindows1252) {
    // Arial is indexed by Windows-1252 codes, so its entry is checked against that code page
    // rather than against a standard font's glyph names.
    const FontMetrics* arial = builtin("Arial");
    // The cast keeps the index non-negative, the same form EveryEntryIsWellFormed uses for 'M'.
    EXPECT_EQ(arial->widths[static_cast<unsigned char>('H')], 722);
    EXPECT_EQ(arial->widths[0x85], 1000);  // ellipsis
    EXPECT_EQ(arial->widths[0xE9], 556);   // eacute
    EXPECT_EQ(arial->widths[0x81], 750);   // a code Windows-1252 leaves empty: the .notdef width
}

TEST(BuiltinFontMetrics, CarriesTiers) {
    struct Case {
        const char* name;
        FontMetricsTier tier;
    };
    const Case cases[] = {
        {"Arial", FontMetricsTier::Exact},         {"Helvetica", FontMetricsTier::Exact},
        {"Georgia", FontMetricsTier::Metric},      {"Verdana", FontMetricsTier::Measured},
        {"Century", FontMetricsTier::Approximate}, {"Algerian", FontMetricsTier::Substitute},
    };
    for (const Case& c : cases)
        EXPECT_EQ(builtin(c.name)->tier, c.tier) << c.name;
    // These three checks cover isApproximate for three tiers: Measured counts as not approximate,
    // while Approximate and Substitute do. Exact and Metric are not passed to it here.
    EXPECT_FALSE(isApproximate(FontMetricsTier::Measured));
    EXPECT_TRUE(isApproximate(FontMetricsTier::Approximate));
    EXPECT_TRUE(isApproximate(FontMetricsTier::Substitute));
}

TEST(BuiltinFontMetrics, EveryEntryIsWellFormed) {
    for (const FontMetrics& entry : builtinFontMetrics()) {
        // Every box must have positive extent in both directions; Arial's box, for example, passes
        // with -46 < 1000 and -210 < 896.
        EXPECT_LT(entry.box[0], entry.box[2]) << entry.name;
        EXPECT_LT(entry.box[1], entry.box[3]) << entry.name;
        // Every entry must name a source for its data.
        EXPECT_FALSE(entry.source.empty()) << entry.name;
        // Every code's width, empty codes included, must lie between 0 and 2000 inclusive.
        for (std::int32_t width : entry.widths) {
            EXPECT_GE(width, 0) << entry.name;
            EXPECT_LE(width, 2000) << entry.name;
        }
        // 'M' must have a positive width in every entry, symbol fonts such as Wingdings, Webdings
        // and Marlett included.
        EXPECT_GT(entry.widths[static_cast<unsigned char>('M')], 0) << entry.name;
    }
}

}  // namespace
}  // namespace quillon
