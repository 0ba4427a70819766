// The window search and the single-text finder: every occurrence, overlapping ones too, each line
// piece of an occurrence linked over its own characters; the one-pass search over many texts agrees
// with the search for each text alone.
#include <gtest/gtest.h>

#include "engine/match/TextSearch.h"
#include "tests/match/Records.h"

namespace quillon::matchtest {
namespace {

struct SearchCase {
    const char* name;
    std::string characters;
    std::string text;
    std::vector<size_t> starts;  // first record of each occurrence
};

void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowSearchTest : public testing::TestWithParam<SearchCase> {};

TEST_P(WindowSearchTest, FindsEveryOccurrence) {
    const SearchCase& c = GetParam();
    std::vector<size_t> starts;
    for (const Occurrence& o : findOccurrences(c.characters, c.text)) {
        starts.push_back(o.first);
        EXPECT_EQ(o.last, o.first + c.text.size() - 1);
    }
    EXPECT_EQ(starts, c.starts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowSearchTest,
    testing::Values(
        SearchCase{"ab_in_xabab", "xabab", "ab", {1, 3}},
        SearchCase{"aa_in_aaa_overlaps", "aaa", "aa", {0, 1}},
        SearchCase{"case_sensitive", "Main main", "main", {5}},
        SearchCase{"spaces_count", "a b ab", "a b", {0}}, SearchCase{"whole_text", "abc", "abc", {0}},
        SearchCase{"at_the_very_end", "xxab", "ab", {2}}, SearchCase{"longer_than_the_text", "ab", "abc", {}},
        SearchCase{"empty_text", "abc", "", {}},
        SearchCase{"unreadable_character_never_matches", std::string("a\0b", 3), std::string("a\0b", 3), {}}),
    [](const testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST(FindTextTest, OneMatchPerOccurrenceWithTheTargetAsGiven) {
    const auto records = line("xabab", 100, 700);
    std::vector<MatchRecord> matches;
    EXPECT_TRUE(findText(records, "ab", "https://example.com/[FILEMATCH]", matches));
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_DOUBLE_EQ(matches[0].x0, 106);
    EXPECT_DOUBLE_EQ(matches[0].x1, 118);
    EXPECT_DOUBLE_EQ(matches[1].x0, 118);
    EXPECT_DOUBLE_EQ(matches[1].y0, 700);
    EXPECT_DOUBLE_EQ(matches[1].y1, 710);
    EXPECT_EQ(matches[1].target, "https://example.com/[FILEMATCH]");
    EXPECT_EQ(matches[0].page, 1);
}

TEST(FindTextTest, NothingFoundAddsNothing) {
    std::vector<MatchRecord> matches;
    EXPECT_FALSE(findText(line("abc", 0, 0), "abd", "t", matches));
    EXPECT_TRUE(matches.empty());
}

// "Main Street" broken after "Main ": one link over "Main " on the first line and one over "Street"
// on the next, both to the same target; neither box covers the rest of the lines.
TEST(FindTextTest, AnOccurrenceOverTwoLinesGetsOneLinkPerLine) {
    const auto records = line("see Main ", 300, 700) + line("Street here", 72, 686);
    std::vector<MatchRecord> matches;
    ASSERT_TRUE(findText(records, "Main Street", "t", matches));
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_DOUBLE_EQ(matches[0].x0, 324);
    EXPECT_DOUBLE_EQ(matches[0].x1, 354);
    EXPECT_DOUBLE_EQ(matches[0].y0, 700);
    EXPECT_DOUBLE_EQ(matches[1].x0, 72);
    EXPECT_DOUBLE_EQ(matches[1].x1, 108);
    EXPECT_DOUBLE_EQ(matches[1].y0, 686);
    EXPECT_EQ(matches[1].target, "t");
}

// Text on a page turned a quarter: the line runs up the page; its pieces still join along it.
TEST(FindTextTest, ALineRunningUpThePageIsOnePiece) {
    std::vector<CharRecord> records;
    for (int i = 0; i < 4; ++i) {
        CharRecord r;
        r.x = 200;
        r.y = 100 + 6 * i;
        r.extent1 = 190;
        r.extent2 = r.y + 6;
        r.page = 2;
        r.ch = static_cast<uint8_t>("word"[i]);
        records.push_back(r);
    }
    std::vector<MatchRecord> matches;
    ASSERT_TRUE(findText(records, "word", "t", matches));
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_DOUBLE_EQ(matches[0].x0, 190);
    EXPECT_DOUBLE_EQ(matches[0].x1, 200);
    EXPECT_DOUBLE_EQ(matches[0].y0, 100);
    EXPECT_DOUBLE_EQ(matches[0].y1, 124);
    EXPECT_EQ(matches[0].page, 2);
}

// Fed the windows of a page-by-page scan (each page after the last keep() records before it), the
// finder gives what findText gives over all the records: occurrences that run from one page onto
// the next once (a piece on each page), overlapping ones too, none twice.
TEST(TextFinderTest, PageWindowsGiveWhatTheWholeTextGives) {
    const std::vector<std::vector<CharRecord>> pages = {line("xaba", 72, 700, 1), line("bab", 72, 700, 2),
                                                        line("a", 72, 700, 3), line("babx", 72, 700, 4)};
    std::vector<CharRecord> all;
    for (const auto& page : pages)
        all = all + page;
    for (std::string_view text : {"ab", "aba", "abab", "ababab", "x", "xab", "b", "abx"}) {
        std::vector<MatchRecord> whole, windowed;
        findText(all, text, "t", whole);
        TextFinder finder(text, "t", windowed);
        std::vector<CharRecord> window;
        for (const auto& page : pages) {
            if (window.size() > finder.keep()) window.erase(window.begin(), window.end() - finder.keep());
            window = window + page;
            finder(window);
        }
        ASSERT_EQ(windowed.size(), whole.size()) << text;
        for (size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(windowed[i].page, whole[i].page) << text;
            EXPECT_EQ(windowed[i].x0, whole[i].x0) << text;
            EXPECT_EQ(windowed[i].x1, whole[i].x1) << text;
        }
        EXPECT_EQ(finder.found(), !whole.empty()) << text;
    }
}

void expectAgreementWithEachText(const std::string& haystack, const std::vector<std::string>& texts) {
    const auto all = MultiTextSearch(texts).findAll(haystack);
    ASSERT_EQ(all.size(), texts.size());
    for (size_t t = 0; t < texts.size(); ++t) {
        const auto alone = findOccurrences(haystack, texts[t]);
        ASSERT_EQ(all[t].size(), alone.size()) << texts[t];
        for (size_t i = 0; i < alone.size(); ++i) {
            EXPECT_EQ(all[t][i].first, alone[i].first) << texts[t];
            EXPECT_EQ(all[t][i].last, alone[i].last) << texts[t];
        }
    }
}

const std::vector<std::string> kOverlappingTexts = {"she",
                                                    "he",
                                                    "hers",
                                                    "his",
                                                    "s",
                                                    "ss",
                                                    "sea shore",
                                                    "she",
                                                    "",
                                                    "x",
                                                    "ells",
                                                    "e s",
                                                    "shells by the sea shore; he she hers his ssss"};
const std::string kOverlappingHaystack = "she sells sea shells by the sea shore; he she hers his ssss";

TEST(MultiTextSearchTest, AgreesWithTheSearchForEachText) {
    expectAgreementWithEachText(kOverlappingHaystack, kOverlappingTexts);
}

// A list whose step table would be too large is searched by failure links: the same results.
TEST(MultiTextSearchTest, AListTooLargeForTheStepTableAgreesAsWell) {
    std::vector<std::string> texts = kOverlappingTexts;
    std::string haystack = kOverlappingHaystack;
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245 + 12345, (seed >> 16) % 60; };
    for (int t = 0; t < 3000; ++t) {
        std::string text;
        for (int k = 0; k < 30; ++k)
            text += static_cast<char>('A' + next());
        if (t % 100 == 0) haystack += " " + text.substr(0, 20) + " " + text + text.substr(10);
        texts.push_back(text);
    }
    expectAgreementWithEachText(haystack, texts);
}

}  // namespace
}  // namespace quillon::matchtest
