/*
 * Makes each page's pseudo-random text from a generator seeded only by the page number, so a
 * page's text does not depend on which other pages are built or in what order. makePageText sets
 * the heading and the page's own address, then fills each line with tokens until the next token
 * would overflow the width measured with Helvetica metrics. Line kAddressLine is instead a fixed
 * sentence that ends in the address.
 */
#include "bench/gen-large-pdf/PageText.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "tools/samplepdf/HelveticaMetrics.h"

namespace quillon::largepdf {

namespace {

// With 14-point leading, the last of 36 lines sits at 696 - 35 * 14 = 206, above the bottom margin
// of 72.
constexpr int kLinesPerPage = 36;

constexpr std::array<std::string_view, 48> kWords = {
    "the",     "order",  "invoice", "customer", "account",  "shipping", "payment", "record",
    "of",      "and",    "for",     "with",     "total",    "amount",   "due",     "date",
    "number",  "item",   "price",   "quantity", "service",  "report",   "annual",  "review",
    "to",      "is",     "in",      "on",       "contract", "delivery", "address", "terms",
    "balance", "credit", "notice",  "schedule", "summary",  "period",   "office",  "branch",
    "a",       "by",     "from",    "was",      "entry",    "ledger",   "audit",   "statement",
};
constexpr std::array<std::string_view, 8> kMailNames = {"info",   "sales",  "support",  "billing",
                                                        "office", "orders", "accounts", "help"};

// SplitMix64: a small generator whose sequence depends only on its seed, so every run is the same.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Returns 0 to n - 1; n must not be 0.
    size_t below(size_t n) { return static_cast<size_t>(next() % n); }

  private:
    std::uint64_t state_;
};

std::string webAddress(std::uint64_t n) {
    return "https://www.example.org/page/" + std::to_string(n);
}

std::string mailAddress(Random& random, std::uint64_t n) {
    return std::string(kMailNames[random.below(kMailNames.size())]) + "." + std::to_string(n) +
           "@example.net";
}

// One token: a word, or about one time in fifty a web or mail address.
std::string token(Random& random, int page) {
    // 0 gives a web address, 1 a mail address and 2 to 99 a word, so about one token in fifty is
    // an address. Address numbers are page * 100 + 0..99; page 7, for example, uses 700 to 799.
    const size_t pick = random.below(100);
    if (pick == 0) return webAddress(static_cast<std::uint64_t>(page) * 100 + random.below(100));
    if (pick == 1) return mailAddress(random, static_cast<std::uint64_t>(page) * 100 + random.below(100));
    return std::string(kWords[random.below(kWords.size())]);
}

// Words up to the line width; the line ends with a full stop now and then.
std::string fillLine(Random& random, int page, double fontSize, double lineWidth) {
    std::string line;
    for (;;) {
        std::string next = token(random, page);
        const std::string candidate = line.empty() ? next : line + ' ' + next;
        // The first token is always taken, so a line is never empty and the loop always ends. The
        // token that does not fit is dropped, not carried over to the next line.
        if (!line.empty() && pdfgen::helveticaTextWidth(candidate, fontSize) > lineWidth) break;
        line = candidate;
    }
    // About one line in three gets a full stop, added after the width check.
    if (random.below(3) == 0) line += '.';
    return line;
}

}  // namespace

PageText makePageText(int page, int pageCount, double fontSize, double lineWidth) {
    // Page 1 seeds with 1, page 2 with 2, and so on.
    Random random(static_cast<std::uint64_t>(page));
    PageText text;
    text.heading = "Benchmark document - page " + std::to_string(page) + " of " + std::to_string(pageCount);
    text.address = webAddress(static_cast<std::uint64_t>(page));
    for (int i = 0; i < kLinesPerPage; ++i) {
        // The address line takes no random draws, so it does not shift the sequence used by the
        // lines after it.
        if (i == static_cast<int>(PageText::kAddressLine))
            text.lines.push_back("The record of this page is kept at " + text.address);
        else
            text.lines.push_back(fillLine(random, page, fontSize, lineWidth));
    }
    return text;
}

}  // namespace quillon::largepdf
