#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quillon {

class CXrefTable;

// The target of one link to rewrite: in object `holder` (the object whose text holds it), after the
// key `key` ("/URI" or "/UF"), the string whose value is `oldTarget` becomes `newTarget`.
struct TargetChange {
    int32_t holder = 0;
    std::string key;
    std::string oldTarget;  // bytes, as the parsed object holds them
    std::string newTarget;  // UTF-8
};

// What the change modes replace.
struct LinkChangeRequest {
    std::string link;      // "Change link on existing text": the whole target to replace (any letter
                           // case); "Change link or part of ...": the part to replace (exact)
    std::string newLink;   // the new target, or the new part
    std::string textLink;  // change mode: links over this text change too
    std::unordered_set<int32_t> linksOverText;  // ... which are these annotations
};

// Plans the target changes of the links of the pages given, then hands each changed object back
// with all of its changes made at once, so that an object holding several targets is written once.
class LinkEditor {
  public:
    explicit LinkEditor(CXrefTable& xref) : xref_(xref) {}

    // "Change link on existing text", for page object `pageNum`: a URI, or a filespec's
    // UF, equal to `link` ignoring case becomes `newLink`; with a text, the URI of every link listed
    // over it becomes `newLink` too.
    void planChangeLinks(int32_t pageNum, const LinkChangeRequest& request);
    // "Change link or part of to new part of link": in every URI, and every filespec's UF,
    // that contains `link`, its first occurrence becomes `newLink`.
    void planChangeLinkParts(int32_t pageNum, const LinkChangeRequest& request);

    // Object `num`'s text with its planned changes; nothing when none is planned for it.
    std::optional<std::string> edited(int32_t num, const std::string& text) const;
    const std::vector<TargetChange>& changes() const { return changes_; }

  private:
    template <typename Decide>
    void planPage(int32_t pageNum, Decide decide);

    CXrefTable& xref_;
    std::vector<TargetChange> changes_;
    std::map<int32_t, std::vector<size_t>> byHolder_;
};

// In `text`, the first string after the key `key` (a "/URI" or "/UF" name, then white space or
// none, then a literal or hexadecimal string) whose value is `oldTarget` is replaced by `newTarget`,
// written as an escaped literal string (a "/UF" file name that is not plain ASCII as UTF-16BE, in a
// hexadecimal string).
// Values are compared after decoding, up to their first zero byte. False when none was found.
bool replaceTarget(std::string& text, std::string_view key, std::string_view oldTarget,
                   std::string_view newTarget);

}  // namespace quillon
