// Web and mail addresses: what a word's address and target are, and how the records are cut into
// words (spaces, gaps measured against the font size wherever the line stands, changes of line).
#include <gtest/gtest.h>

#include "engine/match/WebAddresses.h"
#include "tests/match/Records.h"

namespace quillon::matchtest {
namespace {

struct AddressCase {
    const char* name;
    std::string word;
    // begin and end index into word, end one past the last linked character.
    std::string address;  // the part of the word linked; empty: none
    std::string target;
};

void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.name;
}

class WebAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(WebAddressTest, AddressAndTarget) {
    const AddressCase& c = GetParam();
    const auto found = findWebAddress(c.word);
    if (c.address.empty()) {
        // The message is only built when the check fails, that is when found holds a value, so
        // found->target is read only then.
        EXPECT_FALSE(found) << found->target;
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(c.word.substr(found->begin, found->end - found->begin), c.address);
    EXPECT_EQ(found->target, c.target);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebAddressTest,
    testing::Values(
        AddressCase{"http", "http://example.com/a?b=c", "http://example.com/a?b=c",
                    "http://example.com/a?b=c"},
        AddressCase{"https", "https://example.com", "https://example.com", "https://example.com"},
        AddressCase{"ftp", "ftp://files.example.com/x", "ftp://files.example.com/x",
                    "ftp://files.example.com/x"},
        AddressCase{"file", "file:///tmp/a.pdf", "file:///tmp/a.pdf", "file:///tmp/a.pdf"},
        AddressCase{"mailto", "mailto:me@example.com", "mailto:me@example.com", "mailto:me@example.com"},
        AddressCase{"www_gets_a_scheme", "www.example.com", "www.example.com", "http://www.example.com"},
        AddressCase{"angle_brackets", "<http://example.com/x>", "http://example.com/x",
                    "http://example.com/x"},
        AddressCase{"angle_brackets_then_comma", "<www.example.com>,", "www.example.com",
                    "http://www.example.com"},
        AddressCase{"full_stop", "http://example.com.", "http://example.com", "http://example.com"},
        AddressCase{"sentence_punctuation", "www.example.com/a?!;:,", "www.example.com/a",
                    "http://www.example.com/a"},
        AddressCase{"in_brackets", "(http://example.com/a)", "http://example.com/a", "http://example.com/a"},
        AddressCase{"balanced_bracket_kept", "http://en.example.org/wiki/A_(b)",
                    "http://en.example.org/wiki/A_(b)", "http://en.example.org/wiki/A_(b)"},
        AddressCase{"quoted", "\"http://example.com\"", "http://example.com", "http://example.com"},
        AddressCase{"after_a_label", "URL:http://example.com", "http://example.com", "http://example.com"},
        AddressCase{"bare_mail", "name@example.com", "name@example.com", "mailto:name@example.com"},
        AddressCase{"mail_in_brackets", "(first.last+tag@mail.example.org).",
                    "first.last+tag@mail.example.org", "mailto:first.last+tag@mail.example.org"},
        AddressCase{"www_inside_a_word", "awwwesome", "", ""},
        AddressCase{"www_without_a_dot", "wwwexample", "", ""},
        AddressCase{"prefix_alone", "http://", "", ""}, AddressCase{"at_without_domain", "me@home", "", ""},
        AddressCase{"plain_word", "example", "", ""}),
    [](const testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

// Runs the whole-record finder and keeps the targets in order.
std::vector<std::string> targets(const std::vector<CharRecord>& records) {
    std::vector<MatchRecord> matches;
    findWebAddresses(records, matches);
    std::vector<std::string> t;
    for (const MatchRecord& m : matches)
        t.push_back(m.target);
    return t;
}

TEST(WebAddressesTest, WordsEndAtSpacesAndTheLastWordIsTested) {
    // The last word, with no space after it, is still tested, and plain words between the
    // addresses add nothing.
    EXPECT_EQ(targets(line("see www.a.com and http://b.org", 72, 700)),
              (std::vector<std::string>{"http://www.a.com", "http://b.org"}));
}

// A gap of half the font size between two runs of characters splits them into words, at x = 50
// and at x = 500 alike; a gap of a tenth does not.
TEST(WebAddressesTest, AGapSplitsWordsWhereverTheLineStands) {
    for (double x : {50.0, 500.0}) {
        EXPECT_EQ(targets(line("word", x, 700) + line("www.a.com", x + 24 + 5, 700)),
                  (std::vector<std::string>{"http://www.a.com"}))
            << x;
        EXPECT_EQ(targets(line("www.a", x, 700) + line(".com", x + 30 + 1, 700)),
                  (std::vector<std::string>{"http://www.a.com"}))
            << x;
    }
}

TEST(WebAddressesTest, AChangeOfLineEndsAWord) {
    EXPECT_EQ(targets(line("www.a.com", 72, 700) + line("next", 126, 686)),
              (std::vector<std::string>{"http://www.a.com"}));
}

TEST(WebAddressesTest, TheLinkCoversTheAddressOnly) {
    std::vector<MatchRecord> matches;
    findWebAddresses(line("(www.a.com).", 100, 700, 3), matches);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].page, 3);
    // The address starts after "(" at 100 + 6 = 106 and its nine glyphs end at 160; the bracket
    // and full stop are left out, and y runs 700..710 from the size of 10.
    EXPECT_DOUBLE_EQ(matches[0].x0, 106);
    EXPECT_DOUBLE_EQ(matches[0].x1, 160);
    EXPECT_DOUBLE_EQ(matches[0].y0, 700);
    EXPECT_DOUBLE_EQ(matches[0].y1, 710);
}

TEST(WebAddressesTest, AnUnreadableCharacterEndsAWord) {
    auto records = line("www.a.com?x", 72, 700);
    // Record 9 is the "?", now unreadable, so the word ends before it and "?x" plays no part.
    records[9].ch = 0;
    EXPECT_EQ(targets(records), (std::vector<std::string>{"http://www.a.com"}));
}

}  // namespace
}  // namespace quillon::matchtest
