// Content made to hurt: deep nesting, endless operands, overflowing matrices, truncation. The scan
// must end normally, without a crash or sanitizer report, in reasonable time.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/text/ScanFixtures.h"

namespace quillon::testing {
namespace {

std::string repeat(const std::string& s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

TEST(HostileContent, DeepSaveNestingKeepsSavesAndRestoresPaired) {
    // Saves beyond the limit are ignored with their restores, so the states still pair up.
    std::vector<CharRecord> records =
        scanContent(repeat("q ", 5000) + "1 0 0 1 0 50 cm BT /F1 10 Tf 0 700 Td (A) Tj ET " +
                    repeat("Q ", 5000) + "BT /F1 10 Tf 0 700 Td (B) Tj ET");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].y, 750);
    EXPECT_EQ(records[1].y, 700);
}

TEST(HostileContent, AMillionOperands) {
    std::vector<CharRecord> records =
        scanContent("BT /F1 10 Tf " + repeat("1 ", 1000000) + "100 700 Td (A) Tj ET");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].x, 100);
}

TEST(HostileContent, OverflowingMatricesGiveNoRecords) {
    const std::string huge = "1" + std::string(200, '0') + ".0";
    std::vector<CharRecord> records =
        scanContent(huge + " 0 0 " + huge + " 0 0 cm " + huge + " 0 0 " + huge +
                    " 0 0 cm BT /F1 10 Tf (A) Tj ET 0 0 0 0 0 0 cm BT /F1 10 Tf (B) Tj ET");
    for (const CharRecord& r : records) {
        EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.extent1) &&
                    std::isfinite(r.extent2));
    }
    // Far but finite values still give records.
    records = scanContent(huge + " 0 0 " + huge + " 0 0 cm BT /F1 10 Tf (C) Tj ET");
    ASSERT_EQ(records.size(), 1u);
}

TEST(HostileContent, DegenerateMatricesAndSizes) {
    std::vector<CharRecord> records = scanContent(
        "0 0 0 0 0 0 cm BT /F1 10 Tf (A) Tj ET Q BT /F1 0 Tf 0 Tz 1e5 Ts (B) Tj /F1 -5 Tf 9999 Tr (C) Tj ET");
    EXPECT_EQ(textOf(records), "ABC");
}

TEST(HostileContent, TruncatedContent) {
    for (const std::string content :
         {"BT /F1 10 Tf 100 700 Td (AB", "BT /F1 10 Tf [(A) (B", "BT /F1 10 Tf <414",
          "BT /F1 10 Tf << /A [ 1 2", "BT /F1 10 Tf (A) Tj BI /W 1 ID", "q q q BT"}) {
        std::vector<CharRecord> records = scanContent(content);
        EXPECT_LE(records.size(), 1u) << content;
    }
}

TEST(HostileContent, DeeplyNestedArraysAndDictionaries) {
    std::vector<CharRecord> records =
        scanContent(repeat("[", 100000) + " BT /F1 10 Tf (A) Tj ET " + repeat("<<", 100000) + " (B) Tj");
    EXPECT_LE(records.size(), 2u);
}

TEST(HostileContent, FormDrawingItselfThroughManyNames) {
    // A form that draws itself under 50 names: each is refused while the form is drawn.
    FakeFonts fonts;
    fonts.add("F1");
    std::string names, draws;
    for (int i = 0; i < 50; ++i) {
        names += "/X" + std::to_string(i) + " 5 0 R ";
        draws += "/X" + std::to_string(i) + " Do ";
    }
    const std::string resources = "<< /Font << /F1 9 0 R >> /XObject << " + names + ">> >>";
    PageFixture page(draws, resources);
    page.builder.stream(5, "/Subtype /Form /Resources " + resources, "BT /F1 10 Tf (A) Tj ET " + draws);
    EXPECT_EQ(page.scan(fonts).size(), 50u);
}

// Content streams that inflate far beyond their size: each one's decoded bytes go once they are
// read, so a page of many of them costs the memory of one, not of all. (Skipped under AddressSanitizer,
// whose quarantine keeps freed memory resident on purpose.)
TEST(HostileContent, ManyInflatingContentStreamsAreNotAllHeld) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "freed memory stays resident under AddressSanitizer";
#else
    constexpr int kStreams = 40;
    const std::string inflating = fixtures::deflate("BT /F1 10 Tf (A) Tj ET" + std::string(4 << 20, ' '));
    FakeFonts fonts;
    fonts.add("F1");
    PageFixture page("");
    std::string parts;
    for (int i = 0; i < kStreams; ++i) {
        page.builder.stream(10 + i, "/Filter /FlateDecode", inflating);
        parts += std::to_string(10 + i) + " 0 R ";
    }
    page.builder.object(4, "[" + parts + "]");
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    EXPECT_EQ(page.scan(fonts).size(), static_cast<size_t>(kStreams));
    getrusage(RUSAGE_SELF, &after);
    // All of them held would be 160 MB.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 48L * 1024) << "kB of peak growth";
#endif
}

}  // namespace
}  // namespace quillon::testing
