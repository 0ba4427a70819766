/*
 * Rewrites the targets of a page's link annotations in the raw text of the objects that hold them.
 * planPage walks the page's /Annots array and reads each Link whose action is a URI action, or a
 * Launch action with a filespec UF string. It hands each one to a mode's callback, and every
 * change the callback returns is stored in changes_ and indexed in byHolder_ under the object
 * whose text holds the string. That object is the page, the array, the annotation, the action, the
 * filespec or a separate string object, whichever is the last reference reached. edited then
 * applies every change planned for one object with replaceTarget, so all planning for an object
 * must come before edited is asked for it.
 */
#include "engine/write/LinkEditing.h"

#include <strings.h>

#include "engine/pdf/CharClass.h"
#include "engine/pdf/PdfArray.h"
#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfObject.h"
#include "engine/pdf/XrefTable.h"
#include "engine/write/PdfSyntax.h"
#include "engine/write/RawSyntax.h"
#include "engine/write/StringToken.h"

namespace quillon {

namespace {

constexpr std::string_view kUriKey = "/URI";
constexpr std::string_view kFileKey = "/UF";

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// A value up to its first zero byte, as the parsed objects hold strings.
std::string_view uptoZero(std::string_view bytes) {
    return bytes.substr(0, bytes.find('\0'));
}

CPdfObject readObject(CXrefTable& xref, int32_t num) {
    // Number 0 and numbers past the table give null instead of a read.
    if (num <= 0 || num >= xref.size()) return CPdfObject::makeNull();
    const auto& e = xref.entries()[static_cast<size_t>(num)];
    // Entries of type 2 are read with generation 0, all others with their recorded generation.
    return xref.readObject(num, e.type == 2 ? 0 : e.generation);
}

// `value` resolved, and the object whose text holds it: the referenced object when `raw` is a
// reference, else `holder`.
CPdfObject follow(CXrefTable& xref, const CPdfObject& raw, int32_t& holder) {
    // A direct value leaves `holder` as the caller set it, so the holder is the last object
    // reached through a reference.
    if (!raw.isRef()) return raw;
    holder = raw.getRefNum();
    return raw.resolve(&xref);
}

// One link of a page as the change modes see it.
struct PageLink {
    int32_t number = 0;  // the annotation's object number, 0 when written inside the array
    std::string uri;     // the action's URI string (empty when it has none)
    int32_t uriHolder = 0;
    bool launch = false;
    std::string file;  // the filespec's UF string
    bool hasFile = false;
    int32_t fileHolder = 0;
};

// The string a new target is written as: a literal string, escaped; a file name that is not plain
// ASCII as UTF-16BE in a hexadecimal string.
std::string targetToken(std::string_view key, std::string_view target) {
    if (key != kFileKey) return pdfLiteralString(target);
    const std::string bytes = utf8ToPdfText(target);
    if (bytes == target) return pdfLiteralString(target);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex = "<";
    for (unsigned char c : bytes) {
        hex += kHex[c >> 4];
        hex += kHex[c & 0xF];
    }
    return hex + ">";
}

}  // namespace

template <typename Decide>
void LinkEditor::planPage(int32_t pageNum, Decide decide) {
    CPdfObject page = readObject(xref_, pageNum);
    if (!page.isDict()) return;
    // Starts at the page: direct annotations and strings are found in the page's own text unless
    // /Annots is a reference.
    int32_t annotsHolder = pageNum;
    CPdfObject annots = follow(xref_, page.getDict()->getRaw("Annots"), annotsHolder);
    if (!annots.isArray()) return;
    const CPdfArray& array = *annots.getArray();
    for (size_t i = 0; i < array.size(); ++i) {
        PageLink link;
        int32_t annotHolder = annotsHolder;
        CPdfObject raw = array.atRaw(i);
        CPdfObject annot = follow(xref_, raw, annotHolder);
        if (!annot.isDict() || !annot.getDict()->get("Subtype").isName("Link")) continue;
        // A direct annotation gets 0, so it can never match linksOverText, which needs a number
        // above 0.
        link.number = raw.isRef() ? raw.getRefNum() : 0;
        int32_t actionHolder = annotHolder;
        CPdfObject action = follow(xref_, annot.getDict()->getRaw("A"), actionHolder);
        if (!action.isDict()) continue;
        const CPdfDict& a = *action.getDict();
        CPdfObject s = a.get("S");
        if (s.isName("URI")) {
            link.uriHolder = actionHolder;
            // For "/URI (x)" written inside a direct action, uriHolder stays the action's holder;
            // for "/URI 12 0 R" it becomes 12.
            CPdfObject uri = follow(xref_, a.getRaw("URI"), link.uriHolder);
            if (!uri.isString()) continue;
            link.uri = uri.getText();
        } else if (s.isName("Launch")) {
            link.launch = true;
            link.fileHolder = actionHolder;
            // fileHolder moves once for a referenced filespec and again for a referenced UF
            // string.
            CPdfObject file = follow(xref_, a.getRaw("F"), link.fileHolder);
            if (!file.isDict()) continue;
            CPdfObject uf = follow(xref_, file.getDict()->getRaw("UF"), link.fileHolder);
            if (!uf.isString()) continue;
            link.file = uf.getText();
            link.hasFile = true;
        } else {
            continue;
        }
        std::optional<TargetChange> change = decide(link);
        if (!change) continue;
        // The index is recorded before the push, so it equals the new change's position in
        // changes_.
        byHolder_[change->holder].push_back(changes_.size());
        changes_.push_back(std::move(*change));
    }
}

void LinkEditor::planChangeLinks(int32_t pageNum, const LinkChangeRequest& r) {
    planPage(pageNum, [&](const PageLink& link) -> std::optional<TargetChange> {
        if (!r.link.empty()) {
            // Launch links match only by file name and URI links only by URI; the whole string
            // must match, with equal length and letter case ignored.
            if (link.launch && link.hasFile && equalIgnoringCase(link.file, r.link))
                return TargetChange{link.fileHolder, std::string(kFileKey), link.file, r.newLink};
            if (!link.launch && equalIgnoringCase(link.uri, r.link))
                return TargetChange{link.uriHolder, std::string(kUriKey), link.uri, r.newLink};
        }
        // Links over the text change by annotation number, whatever their URI; Launch links are
        // never changed this way.
        if (!r.textLink.empty() && !link.launch && link.number > 0 && r.linksOverText.count(link.number))
            return TargetChange{link.uriHolder, std::string(kUriKey), link.uri, r.newLink};
        return std::nullopt;
    });
}

void LinkEditor::planChangeLinkParts(int32_t pageNum, const LinkChangeRequest& r) {
    planPage(pageNum, [&](const PageLink& link) -> std::optional<TargetChange> {
        const std::string& old = link.launch ? link.file : link.uri;
        if (link.launch && !link.hasFile) return std::nullopt;
        const size_t at = old.find(r.link);
        if (at == std::string::npos) return std::nullopt;
        std::string target = old;
        target.replace(at, r.link.size(), r.newLink);
        if (link.launch) return TargetChange{link.fileHolder, std::string(kFileKey), old, target};
        return TargetChange{link.uriHolder, std::string(kUriKey), old, target};
    });
}

std::optional<std::string> LinkEditor::edited(int32_t num, const std::string& text) const {
    auto planned = byHolder_.find(num);
    if (planned == byHolder_.end()) return std::nullopt;
    std::string result = text;
    // Changes apply in the order they were planned. Two changes with the same old target in one
    // object take successive occurrences, because the first replacement no longer matches.
    for (size_t index : planned->second) {
        const TargetChange& c = changes_[index];
        replaceTarget(result, c.key, c.oldTarget, c.newTarget);
    }
    return result;
}

bool replaceTarget(std::string& text, std::string_view key, std::string_view oldTarget,
                   std::string_view newTarget) {
    // Parsed strings end at their first zero byte, so both sides are cut there before comparing.
    const std::string_view wanted = uptoZero(oldTarget);
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        const size_t after = at + key.size();
        // A key followed by a regular character is a longer name, such as "/UFx", and is skipped.
        if (after < text.size() && isPdfRegular(static_cast<unsigned char>(text[after]))) continue;
        const size_t value = rawsyntax::skipSpace(text, after);
        std::optional<StringToken> token = readStringToken(text, value);
        // A key that is followed by no string, or by a string of another value, lets the search
        // move on.
        if (!token || uptoZero(token->value) != wanted) continue;
        // Only the string token's bytes are replaced, so the spacing around it is kept.
        text.replace(token->begin, token->end - token->begin, targetToken(key, newTarget));
        return true;
    }
    return false;
}

}  // namespace quillon
