// The matching, link-editing and report modes over the corpus, judged by pdftotext -bbox (where
// the words stand) and qpdf --json (what the annotations hold). Only the first pages of each file
// are processed, to keep the run short.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e-stamp/StampToolSupport.h"
#include "tests/support/CorpusFiles.h"

namespace quillon::stampe2e {
namespace {

constexpr int kLastPage = 3;
const std::string kTarget = "https://example.com/quillon-match";

bool isPlainWord(const std::string& w) {
    if (w.size() < 4) return false;
    for (char c : w)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    // Ligatures (one glyph for "fi", "fl", "ff") are spelled out by pdftotext only.
    return w.find("fi") == std::string::npos && w.find("fl") == std::string::npos &&
           w.find("ff") == std::string::npos;
}

// The word's centre in page space, on a page shown unturned.
std::pair<double, double> centre(const Word& w, const PageInfo& page) {
    return {page.media.x0 + (w.box.x0 + w.box.x1) / 2, page.media.y1 - (w.box.y0 + w.box.y1) / 2};
}

bool inside(const Box& rect, std::pair<double, double> point, double margin) {
    return point.first >= rect.x0 - margin && point.first <= rect.x1 + margin &&
           point.second >= rect.y0 - margin && point.second <= rect.y1 + margin;
}

// The word's box in page space lies within the rectangle (grown by `margin`).
bool wholeInside(const Box& rect, const Word& w, const PageInfo& page, double margin) {
    return inside(rect, {page.media.x0 + w.box.x0, page.media.y1 - w.box.y0}, margin) &&
           inside(rect, {page.media.x0 + w.box.x1, page.media.y1 - w.box.y1}, margin);
}

std::string withoutSpaces(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; }),
               text.end());
    return text;
}

std::vector<std::string> annotationLines(const std::vector<Annotation>& annots, const std::string& leaveOut) {
    std::vector<std::string> lines;
    for (const Annotation& a : annots)
        if (a.uri != leaveOut || leaveOut.empty()) lines.push_back(a.line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

class ModesCorpusTest : public testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        input_ = std::string(QUILLON_CORPUS_DIR) + "/" + GetParam();
        before_ = readFile(input_);
        if (quillon({"inspect", input_}).exitCode != 0) GTEST_SKIP() << "our reader refuses it";
        pages_ = pageInfo(input_);
        words_ = pageWords(input_, 1, kLastPage);
        annots_ = annotations(input_);
    }
    void TearDown() override { EXPECT_TRUE(readFile(input_) == before_) << "the input was changed"; }

    // Runs the job on pages 1 to kLastPage; false (with a failure) when it fails.
    bool job(std::vector<std::string> args, const std::string& output) {
        args.insert(args.begin(), {"--end-page", std::to_string(kLastPage)});
        args.push_back(input_);
        args.push_back(output);
        const RunResult r = quillon(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.exitCode == 0;
    }
    bool unturned(size_t page) const { return page < pages_.size() && pages_[page].rotation == 0; }

    std::string input_, before_;
    TempDir dir_;
    std::vector<PageInfo> pages_;
    std::vector<std::vector<Word>> words_;
    std::vector<Annotation> annots_;
};

// Every occurrence of a frequent word that pdftotext finds on the pages processed lies under a new
// link to the given target; every annotation the file had is still there, unchanged.
TEST_P(ModesCorpusTest, MatchLinksEveryOccurrenceOfACommonWord) {
    std::map<std::string, int> counts;
    for (const auto& page : words_)
        for (const Word& w : page)
            if (isPlainWord(w.text)) ++counts[w.text];
    if (counts.empty()) GTEST_SKIP() << "no plain word on the first pages";
    const std::string word = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                 return a.second < b.second;
                             })->first;
    const std::string output = dir_.file("match.pdf");
    if (!job({"--mode", "match", "--text", word, "--link", kTarget}, output)) return;
    testsupport::expectQpdfAcceptsAsInput(input_, output);

    const std::vector<Annotation> after = annotations(output);
    EXPECT_EQ(annotationLines(after, kTarget), annotationLines(annots_, ""));
    for (size_t p = 0; p < words_.size(); ++p) {
        if (!unturned(p)) continue;
        for (const Word& w : words_[p]) {
            if (w.text != word) continue;
            bool covered = false;
            for (const Annotation& a : after)
                covered = covered || (a.page == static_cast<int>(p + 1) && a.uri == kTarget &&
                                      inside(a.rect, centre(w, pages_[p]), 1));
            EXPECT_TRUE(covered) << "'" << word << "' on page " << p + 1 << " at " << w.box.x0 << " "
                                 << w.box.y0;
        }
    }
}

// The address a user reads in a word: from its scheme or "www" on, less closing punctuation and
// brackets; "" when the word holds none.
std::string addressOf(const std::string& word) {
    size_t begin = std::string::npos;
    for (const char* prefix : {"http://", "https://", "www."})
        begin = std::min(begin, word.find(prefix));
    if (begin == std::string::npos ||
        (begin > 0 && std::isalnum(static_cast<unsigned char>(word[begin - 1]))))
        return "";
    std::string address = word.substr(begin);
    while (!address.empty() && std::string(".,;:!?)]>\"'").find(address.back()) != std::string::npos) {
        const char last = address.back();
        if (last == ')' && std::count(address.begin(), address.end(), '(') >=
                               std::count(address.begin(), address.end(), ')'))
            break;
        address.pop_back();
    }
    if (address.find_first_not_of("/:.") == std::string::npos || address.size() < 8) return "";
    return address.starts_with("www.") ? "http://" + address : address;
}

// Every web address pdftotext shows on the pages processed gets a link whose target is that address.
TEST_P(ModesCorpusTest, AutolinkLinksEveryWebAddressToItself) {
    const std::string output = dir_.file("autolink.pdf");
    if (!job({"--mode", "autolink"}, output)) return;
    testsupport::expectQpdfAcceptsAsInput(input_, output);
    const std::vector<Annotation> after = annotations(output);
    int addresses = 0;
    for (size_t p = 0; p < words_.size(); ++p) {
        if (!unturned(p)) continue;
        for (const Word& w : words_[p]) {
            const std::string address = addressOf(w.text);
            if (address.empty()) continue;
            ++addresses;
            bool linked = false;
            for (const Annotation& a : after)
                linked = linked || (a.page == static_cast<int>(p + 1) && a.uri == address &&
                                    inside(a.rect, centre(w, pages_[p]), 2));
            EXPECT_TRUE(linked) << "'" << w.text << "' on page " << p + 1 << ", expected target " << address;
        }
    }
    if (addresses == 0) GTEST_SKIP() << "no web address on the first pages";
}

// The links of the first pages whose targets hold the first link's host get that host replaced;
// every other target, and everything else of every annotation, stays.
TEST_P(ModesCorpusTest, ChangePartRewritesExactlyTheTargetsThatHoldThePart) {
    std::string part;
    for (const Annotation& a : annots_) {
        const size_t scheme = a.uri.find("://");
        if (a.subtype != "/Link" || a.page > kLastPage || scheme == std::string::npos) continue;
        part = a.uri.substr(scheme + 3, a.uri.find('/', scheme + 3) - scheme - 3);
        if (!part.empty()) break;
    }
    if (part.empty()) GTEST_SKIP() << "no web link on the first pages";
    const std::string replacement = "changed.example";
    const std::string output = dir_.file("changepart.pdf");
    if (!job({"--mode", "changepart", "--link", part, "--new-link", replacement}, output)) return;
    testsupport::expectQpdfAcceptsAsInput(input_, output);
    const std::vector<Annotation> after = annotations(output);
    ASSERT_EQ(after.size(), annots_.size());
    for (size_t i = 0; i < after.size(); ++i) {
        Annotation expected = annots_[i];
        const size_t at = expected.uri.find(part);
        if (expected.subtype == "/Link" && expected.page <= kLastPage && at != std::string::npos)
            expected.uri.replace(at, part.size(), replacement);
        EXPECT_EQ(after[i].uri, expected.uri) << "annotation " << i << " on page " << after[i].page;
        EXPECT_EQ(after[i].subtype, expected.subtype);
        EXPECT_EQ(after[i].rect.x0, expected.rect.x0);
        EXPECT_EQ(after[i].rect.y1, expected.rect.y1);
    }
}

// The words pdftotext places wholly inside a link's rectangle.
std::vector<std::string> wordsUnder(const Annotation& a, const std::vector<Word>& words,
                                    const PageInfo& page) {
    std::vector<std::string> under;
    for (const Word& w : words)
        if (wholeInside(a.rect, w, page, 1)) under.push_back(w.text);
    return under;
}

// A word under a web link selects it: that link gets the new target; a link with no such word
// under it keeps its own.
TEST_P(ModesCorpusTest, ChangeRewritesTheLinksOverAText) {
    const Annotation* chosen = nullptr;
    std::string word;
    for (const Annotation& a : annots_) {
        if (a.subtype != "/Link" || a.uri.empty() || a.page > kLastPage || !unturned(a.page - 1)) continue;
        for (const std::string& w : wordsUnder(a, words_[a.page - 1], pages_[a.page - 1]))
            if (isPlainWord(w) && w.size() > word.size()) word = w;
        if (!word.empty()) {
            chosen = &a;
            break;
        }
    }
    if (!chosen) GTEST_SKIP() << "no web link over a plain word on the first pages";
    const std::string output = dir_.file("change.pdf");
    const std::string newTarget = "https://example.com/changed";
    if (!job({"--mode", "change", "--text", word, "--link", newTarget}, output)) return;
    testsupport::expectQpdfAcceptsAsInput(input_, output);
    const std::vector<Annotation> after = annotations(output);
    ASSERT_EQ(after.size(), annots_.size());
    for (size_t i = 0; i < after.size(); ++i) {
        const Annotation& a = annots_[i];
        if (&a == chosen) {
            EXPECT_EQ(after[i].uri, newTarget) << "the link over '" << word << "' on page " << a.page;
            continue;
        }
        std::string text;
        if (a.page <= kLastPage && unturned(a.page - 1))
            for (const std::string& w : wordsUnder(a, words_[a.page - 1], pages_[a.page - 1]))
                text += w;
        if (text.find(word) == std::string::npos && a.page <= kLastPage && !a.uri.empty()) {
            EXPECT_EQ(after[i].uri, a.uri) << "annotation " << i << " on page " << a.page;
        }
    }
}

// One line per web link of the pages processed, with its page and target; its text holds every
// word pdftotext places wholly inside the link's rectangle.
TEST_P(ModesCorpusTest, ReportListsEveryLinkWithTheTextUnderIt) {
    const std::string report = dir_.file("report.txt");
    if (!job({"--mode", "report", "--report-file", report}, dir_.file("scratch.pdf"))) return;
    EXPECT_FALSE(exists(dir_.file("scratch.pdf")));
    std::vector<std::string> lines;
    const std::string text = readFile(report);
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    size_t next = 0;
    for (const Annotation& a : annots_) {
        if (a.subtype != "/Link" || a.uri.empty() || a.page > kLastPage) continue;
        const std::string head = std::to_string(a.page) + " | ";
        const std::string tail = " | " + a.uri + " ";
        // Lines come in the order of the links; launch links have lines too.
        while (next < lines.size() && !(lines[next].starts_with(head) && lines[next].ends_with(tail)))
            ++next;
        ASSERT_LT(next, lines.size()) << "no line for " << a.line;
        const std::string under =
            withoutSpaces(lines[next].substr(head.size(), lines[next].size() - head.size() - tail.size()));
        const std::vector<std::string> expected = unturned(a.page - 1)
                                                      ? wordsUnder(a, words_[a.page - 1], pages_[a.page - 1])
                                                      : std::vector<std::string>{};
        for (const std::string& w : expected) {
            if (isPlainWord(w)) {
                EXPECT_NE(under.find(w), std::string::npos) << "'" << w << "' in " << lines[next];
            }
        }
        ++next;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, ModesCorpusTest, testing::ValuesIn(testsupport::corpusPdfNames()),
                         testsupport::corpusTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ModesCorpusTest);

}  // namespace
}  // namespace quillon::stampe2e
