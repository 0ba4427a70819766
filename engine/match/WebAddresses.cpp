#include "engine/match/WebAddresses.h"

#include <algorithm>
#include <array>

#include "engine/match/LineGeometry.h"
#include "engine/match/TextSearch.h"

namespace quillon {

namespace {

// Web-address prefixes, tried in this order.
constexpr std::array<std::string_view, 6> kPrefixes{"http:", "https:", "www", "ftp:", "file:", "mailto"};

// A gap wider than this share of the font size between two characters starts a new word.
constexpr double kWordGap = 0.2;

bool isAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isMailNameChar(char c) {
    return isAlnum(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
}
bool isDomainChar(char c) {
    return isAlnum(c) || c == '.' || c == '-';
}

// Where the first prefix that begins a word part stands in `word`; npos when none does.
size_t prefixAt(std::string_view word, std::string_view prefix) {
    for (size_t at = word.find(prefix); at != std::string_view::npos; at = word.find(prefix, at + 1)) {
        if (at > 0 && isAlnum(word[at - 1])) continue;
        const std::string_view rest = word.substr(at + prefix.size());
        if (prefix == "www" && (rest.size() < 2 || rest[0] != '.' || !isAlnum(rest[1]))) continue;
        if (std::none_of(rest.begin(), rest.end(), isAlnum)) continue;
        return at;
    }
    return std::string_view::npos;
}

size_t countOf(std::string_view text, char c) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), c));
}

// `end` moved back over closing punctuation and unbalanced closing brackets and quotes.
size_t trimmedEnd(std::string_view word, size_t begin, size_t end) {
    while (end > begin) {
        const std::string_view address = word.substr(begin, end - begin);
        const char last = address.back();
        bool drop = std::string_view(".,;:!?").find(last) != std::string_view::npos;
        if (last == ')') drop = countOf(address, '(') < countOf(address, ')');
        if (last == ']') drop = countOf(address, '[') < countOf(address, ']');
        if (last == '}') drop = countOf(address, '{') < countOf(address, '}');
        if (last == '>') drop = countOf(address, '<') < countOf(address, '>');
        if (last == '"' || last == '\'') drop = countOf(address, last) % 2 == 1;
        if (!drop) break;
        --end;
    }
    return end;
}

std::optional<WebAddress> mailAddress(std::string_view word) {
    for (size_t at = word.find('@'); at != std::string_view::npos; at = word.find('@', at + 1)) {
        size_t begin = at;
        while (begin > 0 && isMailNameChar(word[begin - 1]))
            --begin;
        while (begin < at && !isAlnum(word[begin]))
            ++begin;  // a name starts with a letter or digit
        size_t end = at + 1;
        while (end < word.size() && isDomainChar(word[end]))
            ++end;
        while (end > at + 1 && !isAlnum(word[end - 1]))
            --end;
        const std::string_view domain = word.substr(at + 1, end - at - 1);
        const size_t dot = domain.find('.');
        if (begin == at || dot == std::string_view::npos || dot == 0 ||
            domain.find("..") != std::string_view::npos)
            continue;
        return WebAddress{begin, end, "mailto:" + std::string(word.substr(begin, end - begin))};
    }
    return std::nullopt;
}

// What every address holds: a prefix ("www", "mailto", or one ending with ":") or the "@" of a mail
// address. A word without any of them holds no address.
constexpr std::array<std::string_view, 4> kMarks{":", "@", "www", "mailto"};

bool mayHoldAddress(std::string_view word) {
    return std::any_of(kMarks.begin(), kMarks.end(),
                       [&](std::string_view mark) { return word.find(mark) != std::string_view::npos; });
}

}  // namespace

std::optional<WebAddress> findWebAddress(std::string_view word) {
    if (!mayHoldAddress(word)) return std::nullopt;
    for (std::string_view prefix : kPrefixes) {
        const size_t begin = prefixAt(word, prefix);
        if (begin == std::string_view::npos) continue;
        size_t end = word.size();
        const size_t close = word.find('>', begin);  // an address written as <...> ends at its ">"
        if (close != std::string_view::npos && begin > 0 && word[begin - 1] == '<') end = close;
        end = trimmedEnd(word, begin, end);
        std::string target(word.substr(begin, end - begin));
        if (prefix == "www") target = "http://" + target;
        return WebAddress{begin, end, target};
    }
    return mailAddress(word);
}

namespace {

// The addresses in records begin..end (a run without spaces), cut into words where the text jumps.
void findInRun(const std::vector<CharRecord>& records, size_t begin, size_t end,
               std::vector<MatchRecord>& matches) {
    std::string word;
    size_t wordStart = begin;
    auto endWord = [&]() {
        if (word.empty()) return;
        if (std::optional<WebAddress> a = findWebAddress(word); a && a->end > a->begin)
            appendLinePieces(records, wordStart + a->begin, wordStart + a->end - 1, a->target, matches);
        word.clear();
    };
    for (size_t i = begin; i < end; ++i) {
        const CharRecord& r = records[i];
        if (!word.empty()) {
            const Continuation c = continuation(records[i - 1], r);
            if (!c.sameLine || c.gap > kWordGap * c.size) endWord();
        }
        if (word.empty()) wordStart = i;
        word.push_back(static_cast<char>(r.ch));
    }
    endWord();
}

}  // namespace

void findWebAddresses(const std::vector<CharRecord>& records, std::vector<MatchRecord>& matches) {
    // A run between spaces holds an address only where it holds a mark, so the runs are found from
    // the marks, looked for through the whole text at once, and the rest of the text is passed over
    // without measuring where its words end.
    const std::string text = recordText(records);
    const std::string_view all(text);
    std::vector<size_t> marks;
    for (std::string_view mark : kMarks)
        for (size_t at = all.find(mark); at != std::string_view::npos; at = all.find(mark, at + 1))
            marks.push_back(at);
    std::sort(marks.begin(), marks.end());
    auto isSpace = [&](size_t i) { return text[i] == '\0' || text[i] == ' '; };
    size_t done = 0;  // runs before this position are searched already
    for (size_t mark : marks) {
        if (mark < done) continue;
        size_t begin = mark, end = mark + 1;
        while (begin > 0 && !isSpace(begin - 1))
            --begin;
        while (end < text.size() && !isSpace(end))
            ++end;
        findInRun(records, begin, end, matches);
        done = end;
    }
}

}  // namespace quillon
