// Our scanner against MuPDF over the real files of the corpus. For each readable file, on every page
// with text:
// - the characters agree as multisets, whitespace left out: the matched characters (per page, the
//   smaller count of each character) make at least 98 % of the larger of the two counts, summed over
//   the file's pages;
// - on unturned pages, at least 98 % of our records (whitespace left out) start within 1 point of the
//   origin of a MuPDF character with the same text.
// Files below a mark are listed in kBelowTheMark with the cause. The figures of every file are printed.
//
// MuPDF leaves out characters outside the page's crop box (text running off the edge, printer's
// marks beyond a crop box): so do the comparisons, for our records whose cell lies wholly outside it.
//
// The default run takes at most 30 pages of a file (its first 20 and last 10); the test labelled
// "slow" takes every page.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/pdf/PdfDocument.h"
#include "engine/pdf/PdfException.h"
#include "engine/text/TextScanner.h"
#include "tests/support/CorpusFiles.h"
#include "tests/text/MuPdfText.h"

namespace quillon::testing {
namespace {

// Files whose figures fall below the mark, with the reason; their own floors stop them from getting
// worse. Keep every entry explained.
struct Expectation {
    double minText;
    double minPosition;
    const char* cause;
};

const std::map<std::string, Expectation> kBelowTheMark = {
    // A Type 3 font's code 0 has no glyph name and no mapping: the code itself (NUL) for us, U+FFFD
    // for MuPDF; 4 of its 8 characters.
    {"mupdf-type3-distiller.pdf",
     {0.50, 0.50, "code 0 of a Type 3 font with no glyph name: NUL here, U+FFFD there"}},
    // All of its text is in annotation appearance streams (FreeText, Stamp), which the scanner does
    // not read: the page content itself shows none.
    {"pdfcpu-annotations.pdf", {0.0, 0.98, "text only in annotation appearances"}},
    // A composite font's ToUnicode map is the single range <0000> <FFFF> -> <0000>: we read it as
    // written (its 19 characters read "Kaferhofen 10 Allgau" with their umlauts), MuPDF ignores it and
    // gives U+FFFD.
    {"pdfjs-inherit-rotate.pdf", {0.86, 0.86, "identity ToUnicode range that MuPDF ignores"}},
    // Shows every code 0 to 255 of each standard font: a code with no glyph is the code itself
    // (Windows-1252) for us, U+FFFD or a bullet for MuPDF; ZapfDingbats codes are dingbats for us and
    // letters for MuPDF.
    {"pdfjs-standard-fonts.pdf", {0.84, 0.85, "codes without glyphs and ZapfDingbats"}},
    // 159 of its characters are form field values drawn by widget appearance streams, which the
    // scanner does not read.
    {"pdflib-fancy-fields.pdf", {0.61, 0.98, "text in widget appearances"}},
    // One glyph stands for 7 Arabic characters: we share its advance between them, MuPDF puts all but
    // the first at its end; 6 codes of a font without a mapping are NUL for us, U+FFFD for MuPDF.
    {"pysamp-arabic-rotated.pdf", {0.75, 0.33, "a glyph for 7 characters; unmapped codes"}},
};

constexpr double kMark = 0.98;

bool isWhitespace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

struct Figures {
    long matched = 0, total = 0;    // characters
    long near = 0, positioned = 0;  // our records on unturned pages
    int pages = 0, failedPages = 0;
    std::string failure;
    double text() const { return total ? double(matched) / double(total) : 1; }
    double position() const { return positioned ? double(near) / double(positioned) : 1; }
};

// MuPDF's characters of one page in default user space, bucketed by character and whole point.
class OriginGrid {
  public:
    void add(char32_t c, double x, double y) {
        cells_[key(c, std::floor(x), std::floor(y))].push_back({x, y});
    }
    bool near(char32_t c, double x, double y) const {
        const double fx = std::floor(x), fy = std::floor(y);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                auto it = cells_.find(key(c, fx + dx, fy + dy));
                if (it == cells_.end()) continue;
                for (const auto& [ox, oy] : it->second)
                    if (std::fabs(ox - x) <= 1 && std::fabs(oy - y) <= 1) return true;
            }
        return false;
    }

  private:
    static std::string key(char32_t c, double x, double y) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%u:%.0f:%.0f", static_cast<unsigned>(c), x, y);
        return buf;
    }
    std::unordered_map<std::string, std::vector<std::pair<double, double>>> cells_;
};

bool onThePage(const CharRecord& r, const PageBox& box) {
    return r.x1() > std::min(box[0], box[2]) && r.x0() < std::max(box[0], box[2]) &&
           r.y1() > std::min(box[1], box[3]) && r.y0() < std::max(box[1], box[3]);
}

void comparePage(const CPageRecord& page, const std::vector<CharRecord>& all, const MuPdfPage& theirs,
                 Figures& f) {
    std::vector<CharRecord> ours;
    for (const CharRecord& r : all)
        if (!isWhitespace(r.unicode) && onThePage(r, page.box)) ours.push_back(r);
    std::map<char32_t, long> mine, other;
    for (const CharRecord& r : ours)
        ++mine[r.unicode];
    for (const MuPdfChar& c : theirs.chars)
        if (!isWhitespace(c.c)) ++other[c.c];
    long ourCount = 0, theirCount = 0, matched = 0;
    for (const auto& [c, n] : mine) {
        ourCount += n;
        auto it = other.find(c);
        if (it != other.end()) matched += std::min(n, it->second);
    }
    for (const auto& [c, n] : other)
        theirCount += n;
    if (ourCount == 0 && theirCount == 0) return;
    ++f.pages;
    f.matched += matched;
    f.total += std::max(ourCount, theirCount);

    if (page.rotation != 0) return;
    const double left = std::min(page.box[0], page.box[2]), top = std::max(page.box[1], page.box[3]);
    OriginGrid grid;
    for (const MuPdfChar& c : theirs.chars)
        grid.add(c.c, c.x + left, top - c.y);
    for (const CharRecord& r : ours) {
        ++f.positioned;
        if (grid.near(r.unicode, r.x, r.y)) ++f.near;
    }
}

Figures compareFile(const std::string& path, bool allPages) {
    Figures f;
    CPdfDocument doc;
    try {
        doc.open(path);
    } catch (const CPdfException& e) {
        f.failure = "does not open: " + e.message();
        return f;
    }
    const int count = static_cast<int>(doc.pageCount());
    std::vector<std::pair<int, int>> ranges;
    if (allPages || count <= 30)
        ranges.push_back({1, count});
    else
        ranges = {{1, 20}, {count - 9, count}};
    for (auto [first, last] : ranges) {
        if (first > last) continue;
        std::vector<MuPdfPage> theirs = muPdfPages(path, first, last);
        if (static_cast<int>(theirs.size()) != last - first + 1) {
            f.failure = "mutool failed";
            return f;
        }
        for (int n = first; n <= last; ++n) {
            std::vector<CharRecord> ours;
            try {
                scanPages(doc, n, n, ours);
            } catch (const CPdfException& e) {
                ++f.failedPages;
                f.failure = e.message();
            }
            comparePage(doc.page(static_cast<size_t>(n)), ours, theirs[static_cast<size_t>(n - first)], f);
        }
    }
    return f;
}

void checkFile(const std::string& name, bool allPages) {
    const std::string path = std::string(QUILLON_CORPUS_DIR) + "/" + name;
    Figures f = compareFile(path, allPages);
    if (f.failure.rfind("does not open", 0) == 0) GTEST_SKIP() << name << ": " << f.failure;
    std::printf("%-45s pages %4d  text %6.2f %%  (%ld of %ld)  position %6.2f %%  (%ld of %ld)%s%s\n",
                name.c_str(), f.pages, 100 * f.text(), f.matched, f.total, 100 * f.position(), f.near,
                f.positioned, f.failedPages ? "  failed pages: " : "",
                f.failedPages ? std::to_string(f.failedPages).c_str() : "");
    auto it = kBelowTheMark.find(name);
    if (it != kBelowTheMark.end()) std::printf("    below the mark, expected: %s\n", it->second.cause);
    const double minText = it != kBelowTheMark.end() ? it->second.minText : kMark;
    const double minPosition = it != kBelowTheMark.end() ? it->second.minPosition : kMark;
    EXPECT_EQ(f.failedPages, 0) << f.failure;
    EXPECT_GE(f.text(), minText) << name;
    EXPECT_GE(f.position(), minPosition) << name;
}

class ScannerCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(ScannerCorpus, AgreesWithMuPdf) {
    checkFile(GetParam(), false);
}

INSTANTIATE_TEST_SUITE_P(Files, ScannerCorpus, ::testing::ValuesIn(testsupport::corpusPdfNames()),
                         testsupport::corpusTestName);

class ScannerCorpusAllPages : public ::testing::TestWithParam<std::string> {};

TEST_P(ScannerCorpusAllPages, AgreesWithMuPdf) {
    checkFile(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(Files, ScannerCorpusAllPages, ::testing::ValuesIn(testsupport::corpusPdfNames()),
                         testsupport::corpusTestName);

}  // namespace
}  // namespace quillon::testing
