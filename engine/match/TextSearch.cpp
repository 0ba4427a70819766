/*
 * Turns character records into a byte string and finds texts in it, either one text at a time or
 * many at once. A single text is found with string find or a Boyer-Moore-Horspool searcher; many
 * texts go through an Aho-Corasick automaton. The constructor builds a trie, then failure and
 * output links breadth first, then, when small enough, a table of every step by byte class.
 * findAll walks the haystack once, moving through that table or the failure links, and reports
 * every text ending at each byte. TextFinder runs the single-text search on each window it is
 * handed, and findText hands it all records as one window.
 */
#include "engine/match/TextSearch.h"

#include <algorithm>
#include <deque>
#include <functional>

#include "engine/match/LineGeometry.h"

namespace quillon {

std::string recordText(const std::vector<CharRecord>& records) {
    // Each record's character is cut to its low byte by static_cast<char>, so the string has
    // exactly one byte per record and indices match record indices.
    std::string text(records.size(), '\0');
    // Through plain pointers: a store through char* may alias anything, so the vector's and the
    // string's own pointers would be read again for every character.
    const CharRecord* from = records.data();
    char* to = text.data();
    const size_t n = records.size();
    size_t i = 0;
    // Four at a time: the loop's own count and test cost as much as the byte they move.
    for (; i + 4 <= n; i += 4) {
        to[i] = static_cast<char>(from[i].ch);
        to[i + 1] = static_cast<char>(from[i + 1].ch);
        to[i + 2] = static_cast<char>(from[i + 2].ch);
        to[i + 3] = static_cast<char>(from[i + 3].ch);
    }
    for (; i < n; ++i)
        to[i] = static_cast<char>(from[i].ch);
    return text;
}

std::vector<Occurrence> findOccurrences(std::string_view haystack, std::string_view text) {
    std::vector<Occurrence> found;
    // A 0 byte marks records whose character is 0, so a text holding one is not searched at all.
    if (text.empty() || text.find('\0') != std::string_view::npos) return found;
    if (text.size() < 4) {
        // Too short for skipping to pay: the first byte is looked for with memchr.
        for (size_t at = haystack.find(text); at != std::string_view::npos; at = haystack.find(text, at + 1))
            found.push_back({at, at + text.size() - 1});
        return found;
    }
    // Boyer-Moore-Horspool skips ahead by up to the text's length, where a search for the first
    // byte would stop at every common letter that begins the text.
    const std::boyer_moore_horspool_searcher searcher(text.begin(), text.end());
    for (auto at = haystack.begin();;) {
        const auto hit = std::search(at, haystack.end(), searcher);
        if (hit == haystack.end()) break;
        const auto first = static_cast<size_t>(hit - haystack.begin());
        found.push_back({first, first + text.size() - 1});
        // One byte on, as above, so overlapping occurrences are kept here too.
        at = hit + 1;
    }
    return found;
}

MultiTextSearch::MultiTextSearch(const std::vector<std::string>& texts) {
    nodes_.emplace_back();
    lengths_.reserve(texts.size());
    for (size_t t = 0; t < texts.size(); ++t) {
        const std::string& text = texts[t];
        // The length is stored even for a skipped text, so lengths_ and findAll's result stay
        // indexed like `texts`.
        lengths_.push_back(text.size());
        if (text.empty() || text.find('\0') != std::string::npos) continue;
        int32_t node = 0;
        for (unsigned char byte : text) {
            int32_t next = child(node, byte);
            if (next < 0) {
                next = static_cast<int32_t>(nodes_.size());
                auto& edges = nodes_[static_cast<size_t>(node)].next;
                // Edges stay sorted by byte, which child's binary search relies on.
                edges.insert(std::lower_bound(edges.begin(), edges.end(), std::make_pair(byte, int32_t{0})),
                             {byte, next});
                nodes_.emplace_back();
            }
            node = next;
        }
        // Duplicate texts reach the same node, and each of their indices is listed there.
        nodes_[static_cast<size_t>(node)].texts.push_back(static_cast<int32_t>(t));
    }
    // Failure links, breadth first.
    std::fill(std::begin(rootNext_), std::end(rootNext_), 0);
    std::deque<int32_t> queue;
    // The root's children keep failure 0 and seed the breadth-first walk.
    for (auto [byte, next] : nodes_[0].next) {
        rootNext_[byte] = next;
        queue.push_back(next);
    }
    while (!queue.empty()) {
        const int32_t node = queue.front();
        queue.pop_front();
        for (auto [byte, next] : nodes_[static_cast<size_t>(node)].next) {
            // The parent's failure node is shallower and was finished earlier, so stepping from it
            // on the same byte gives this child's failure.
            const int32_t fail = step(nodes_[static_cast<size_t>(node)].fail, byte);
            Node& n = nodes_[static_cast<size_t>(next)];
            n.fail = fail;
            // The output chain skips failure nodes that end no text; -1 ends it.
            n.outputLink = nodes_[static_cast<size_t>(fail)].texts.empty()
                               ? nodes_[static_cast<size_t>(fail)].outputLink
                               : fail;
            queue.push_back(next);
        }
    }
    buildTransitions();
}

namespace {

// Entries of the step table at most (4 bytes each): a longer list searches by failure links.
constexpr size_t kMaxTransitions = size_t{4} << 20;

}  // namespace

void MultiTextSearch::buildTransitions() {
    firstOutput_.resize(nodes_.size());
    for (size_t n = 0; n < nodes_.size(); ++n)
        firstOutput_[n] = nodes_[n].texts.empty() ? nodes_[n].outputLink : static_cast<int32_t>(n);
    for (const Node& node : nodes_)
        for (auto [byte, next] : node.next)
            if (classOf_[byte] == 0) classOf_[byte] = static_cast<uint8_t>(classes_++);
    // Past 255 classes the uint8_t ids would wrap. The table is also capped: with 20 classes, more
    // than 209,715 nodes exceed 4 << 20 entries. Either way transitions_ stays empty and findAll
    // uses step.
    if (classes_ > 255 || nodes_.size() > kMaxTransitions / classes_) {
        std::fill(std::begin(classOf_), std::end(classOf_), 0);
        classes_ = 1;
        return;
    }
    // Breadth first, so a node's failure node has its row when the node's row is made.
    transitions_.assign(nodes_.size() * classes_, 0);
    uint8_t byteOfClass[256] = {};
    for (int byte = 0; byte < 256; ++byte)
        byteOfClass[classOf_[byte]] = static_cast<uint8_t>(byte);
    // The root's row: each class goes where rootNext_ sends one of its bytes; column 0 stays 0.
    for (size_t c = 1; c < classes_; ++c)
        transitions_[c] = rootNext_[byteOfClass[c]];
    std::deque<int32_t> queue;
    for (auto [byte, next] : nodes_[0].next)
        queue.push_back(next);
    while (!queue.empty()) {
        const auto node = static_cast<size_t>(queue.front());
        queue.pop_front();
        const auto fail = static_cast<size_t>(nodes_[node].fail);
        for (size_t c = 1; c < classes_; ++c)
            transitions_[node * classes_ + c] = transitions_[fail * classes_ + c];
        for (auto [byte, next] : nodes_[node].next) {
            transitions_[node * classes_ + classOf_[byte]] = next;
            queue.push_back(next);
        }
    }
}

int32_t MultiTextSearch::child(int32_t node, uint8_t byte) const {
    const auto& edges = nodes_[static_cast<size_t>(node)].next;
    auto it = std::lower_bound(edges.begin(), edges.end(), std::make_pair(byte, int32_t{0}),
                               [](const auto& a, const auto& b) { return a.first < b.first; });
    return it != edges.end() && it->first == byte ? it->second : -1;
}

int32_t MultiTextSearch::step(int32_t node, uint8_t byte) const {
    // Falls back along failure links until one has an edge on `byte`; at the root rootNext_ gives
    // 0 when none does.
    while (node != 0) {
        const int32_t next = child(node, byte);
        if (next >= 0) return next;
        node = nodes_[static_cast<size_t>(node)].fail;
    }
    return rootNext_[byte];
}

std::vector<std::vector<Occurrence>> MultiTextSearch::findAll(std::string_view haystack) const {
    std::vector<std::vector<Occurrence>> found(lengths_.size());
    auto report = [&](size_t i, int32_t out) {
        // Node 0 never ends a text, because empty texts are skipped, so out > 0 stops at the
        // chain's end. A text of length 2 ending at i = 5 is reported as 4..5.
        for (; out > 0; out = nodes_[static_cast<size_t>(out)].outputLink)
            for (int32_t t : nodes_[static_cast<size_t>(out)].texts)
                found[static_cast<size_t>(t)].push_back({i + 1 - lengths_[static_cast<size_t>(t)], i});
    };
    const int32_t* const outputs = firstOutput_.data();
    int32_t node = 0;
    if (transitions_.empty()) {
        for (size_t i = 0; i < haystack.size(); ++i) {
            node = step(node, static_cast<uint8_t>(haystack[i]));
            if (outputs[node] > 0) report(i, outputs[node]);
        }
        return found;
    }
    // Locals, kept in registers: the reports' stores could otherwise alias the table's fields.
    const int32_t* const table = transitions_.data();
    const uint8_t* const classOf = classOf_;
    const size_t classes = classes_;
    const auto* const bytes = reinterpret_cast<const uint8_t*>(haystack.data());
    for (size_t i = 0, n = haystack.size(); i < n; ++i) {
        node = table[static_cast<size_t>(node) * classes + classOf[bytes[i]]];
        if (outputs[node] > 0) report(i, outputs[node]);
    }
    return found;
}

void TextFinder::operator()(const std::vector<CharRecord>& window) {
    const std::vector<Occurrence> found = findOccurrences(recordText(window), text_);
    for (const Occurrence& o : found)
        appendLinePieces(window, o.first, o.last, target_, matches_);
    // Stays true once any window has found something.
    found_ = found_ || !found.empty();
}

bool findText(const std::vector<CharRecord>& records, std::string_view text, const std::string& target,
              std::vector<MatchRecord>& matches) {
    TextFinder finder(text, target, matches);
    // All the records go through as a single window.
    finder(records);
    return finder.found();
}

}  // namespace quillon
