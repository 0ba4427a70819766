#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/text/CharRecord.h"
#include "engine/write/StampSettings.h"

namespace quillon {

// An occurrence of a text among the character records: the records first..last, inclusive. Every
// record between them belongs to it; it may cross shown strings, lines and pages.
struct Occurrence {
    size_t first = 0;
    size_t last = 0;
};

// The records' characters as one string, one byte per record: the text the searches run over.
// A record whose character is 0 stands as a 0 byte, which no searched text holds.
std::string recordText(const std::vector<CharRecord>& records);

// Every occurrence of `text` in `haystack` (the result of recordText), overlapping ones too, in
// order. Exact bytes, case-sensitive; spaces are characters like any other. An empty text, or one
// holding a 0 byte, occurs nowhere.
std::vector<Occurrence> findOccurrences(std::string_view haystack, std::string_view text);

// Finds many texts in one pass (Aho-Corasick). Texts may repeat and contain one another.
class MultiTextSearch {
  public:
    explicit MultiTextSearch(const std::vector<std::string>& texts);

    // For each text, by its index, its occurrences in `haystack` in order of position.
    std::vector<std::vector<Occurrence>> findAll(std::string_view haystack) const;

  private:
    struct Node {
        std::vector<std::pair<uint8_t, int32_t>> next;  // sorted by byte
        int32_t fail = 0;
        int32_t outputLink = -1;     // nearest node down the failure chain that ends a text
        std::vector<int32_t> texts;  // the texts ending here
    };
    int32_t child(int32_t node, uint8_t byte) const;
    int32_t step(int32_t node, uint8_t byte) const;
    void buildTransitions();

    std::vector<Node> nodes_;
    std::vector<size_t> lengths_;
    int32_t rootNext_[256];
    // Every step worked out ahead, as a table of node × byte class (the bytes the texts hold each
    // have a class; every other byte is class 0 and leads back to the root). Left empty when the
    // table would be too large: steps then follow the failure links.
    uint8_t classOf_[256] = {};
    size_t classes_ = 1;
    std::vector<int32_t> transitions_;
    // Per node: the nearest node on its failure chain, itself included, that ends a text; -1 for none.
    std::vector<int32_t> firstOutput_;
};

// The single-text finder: a match for every occurrence of `text`, one per line it runs over, with
// `target` as it is. True when anything was found.
bool findText(const std::vector<CharRecord>& records, std::string_view text, const std::string& target,
              std::vector<MatchRecord>& matches);

// The same over the windows of scanPageWindows with keep(): the matches of each window are added as
// it comes, so a document's records need not be held all at once. The matches are those findText
// finds in all the records together, in the same order.
class TextFinder {
  public:
    TextFinder(std::string_view text, std::string target, std::vector<MatchRecord>& matches)
        : text_(text), target_(std::move(target)), matches_(matches) {}

    // Records of the pages before that a window must hold for an occurrence to run across pages.
    size_t keep() const { return text_.empty() ? 0 : text_.size() - 1; }
    void operator()(const std::vector<CharRecord>& window);
    bool found() const { return found_; }

  private:
    std::string text_;
    std::string target_;
    std::vector<MatchRecord>& matches_;
    bool found_ = false;
};

}  // namespace quillon
