#include "engine/pdf/RawObjectText.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/pdf/FileData.h"
#include "engine/pdf/FileStream.h"
#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfParser.h"
#include "engine/pdf/XrefTable.h"

namespace quillon {

namespace {

constexpr std::string_view kEndobj = "endobj";
constexpr std::string_view kStream = "stream";

size_t findFrom(std::string_view bytes, size_t start, size_t end, std::string_view pattern) {
    if (end > bytes.size()) end = bytes.size();
    if (pattern.empty() || start >= end || end - start < pattern.size()) return std::string_view::npos;
    // The first byte is looked for with memchr: over stream data, where it is rare, several times
    // faster than memmem's general search. Patterns are keys and keywords ("/Kids", "endobj"), whose
    // first byte is common in object text, so the second byte is compared before the rest.
    const char* const base = bytes.data();
    const char* at = base + start;
    const char* const last = base + end - pattern.size();
    const size_t rest = pattern.size() - 1;
    while (at <= last) {
        at = static_cast<const char*>(std::memchr(at, pattern[0], static_cast<size_t>(last - at) + 1));
        if (!at) break;
        if (rest == 0 || (at[1] == pattern[1] && std::memcmp(at + 2, pattern.data() + 2, rest - 1) == 0))
            return static_cast<size_t>(at - base);
        ++at;
    }
    return std::string_view::npos;
}

// The position after the end of the stream data of the object whose header is at `header`, when the
// object is a stream whose Length can be read; the keyword "stream" must come before `limit`.
std::optional<int64_t> streamDataEnd(CXrefTable& xref, int64_t header, int64_t limit) {
    const auto& file = xref.fileData();
    std::string_view bytes = file->view();
    size_t at = findFrom(bytes, static_cast<size_t>(header), static_cast<size_t>(limit), kStream);
    if (at == std::string_view::npos) return std::nullopt;
    int64_t data = static_cast<int64_t>(at + kStream.size());
    if (data < file->size() && bytes[data] == '\r') ++data;
    if (data < file->size() && bytes[data] == '\n') ++data;
    // Parse only what stands before the keyword: number, generation, "obj" and the dictionary. The
    // Length is read through the table, so an indirect Length works too.
    auto region = std::make_shared<CFileStream>(file, header, static_cast<int64_t>(at) - header,
                                                CPdfObject::makeNull());
    CPdfParser parser(&xref, std::move(region));
    parser.nextObject();
    parser.nextObject();
    if (!parser.nextObject().isCmd("obj")) return std::nullopt;
    // Of the dictionary only the Length is built (the region ends before the keyword "stream").
    static const EntryFilter kLength = buildingOnly({"Length"});
    CPdfObject dict = parser.nextObjectPartly(kLength);
    if (!dict.isDict()) return std::nullopt;
    CPdfObject length = dict.getDict()->get("Length");
    if (!length.isInt() || length.getInt64() < 0 ||
        length.getInt64() > static_cast<int64_t>(file->size() - data))
        return std::nullopt;
    return data + static_cast<size_t>(length.getInt64());
}

}  // namespace

std::optional<std::string> rawObjectText(CXrefTable& xref, int32_t num) {
    std::optional<RawObjectPieces> pieces = rawObjectPieces(xref, num);
    if (!pieces) return std::nullopt;
    std::string text;
    text.reserve(pieces->head.size() + pieces->body.size() + pieces->tail.size());
    text.append(pieces->head).append(pieces->body).append(pieces->tail);
    return text;
}

std::optional<RawObjectPieces> rawObjectPieces(CXrefTable& xref, int32_t num) {
    if (num < 0 || num >= xref.size()) return std::nullopt;
    const XrefEntry entry = xref.entries()[num];
    if (entry.type == 2) {
        auto text = xref.rawCompressedText(num, 0);
        if (!text) return std::nullopt;
        return RawObjectPieces{std::to_string(num) + " 0 obj\r", *text, " endobj\r"};
    }
    if (entry.type != 1) return std::nullopt;
    const CFileData& file = *xref.fileData();
    // Only the object's own header starts its text: an entry that points elsewhere copies nothing.
    std::optional<int64_t> located = xref.locateObject(num);
    if (!located) return std::nullopt;
    const int64_t header = *located;
    int64_t end = findInFile(file, header, kEndobj);
    if (end == 0) return std::nullopt;
    // A stream's data may hold the bytes "endobj"; skip the data by its Length and look again.
    if (auto dataEnd = streamDataEnd(xref, header, end)) {
        int64_t after = findInFile(file, *dataEnd, kEndobj);
        if (after != 0) end = after;
    }
    // Through the byte after "endobj" (its end of line), as far as the file goes.
    return RawObjectPieces{std::string(), file.slice(header, end + 2), std::string_view()};
}

size_t findInBuffer(std::string_view bytes, size_t start, size_t end, std::string_view pattern) {
    size_t at = findFrom(bytes, start, end, pattern);
    return at == std::string_view::npos ? 0 : at + pattern.size() - 1;
}

int64_t findInFile(const CFileData& file, int64_t start, std::string_view pattern) {
    if (start < 0) start = 0;
    size_t at = findFrom(file.view(), static_cast<size_t>(start), file.view().size(), pattern);
    return at == std::string_view::npos ? 0 : static_cast<int64_t>(at + pattern.size() - 1);
}

IntegerAfterKey integerAfterKey(std::string_view bytes, std::string_view key) {
    IntegerAfterKey result;
    size_t at = findInBuffer(bytes, 0, bytes.size(), key);
    if (at == 0) return result;
    size_t i = at;
    while (i < bytes.size() && !(bytes[i] >= '0' && bytes[i] <= '9'))
        ++i;
    int64_t value = 0;
    for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i)
        if (value <= std::numeric_limits<int32_t>::max()) value = value * 10 + (bytes[i] - '0');
    result.value = static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
    result.isReference = bytes.substr(i, 4) == " 0 R";
    return result;
}

}  // namespace quillon
