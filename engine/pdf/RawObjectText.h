#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

class CFileData;
class CXrefTable;

// The text of object `num` as it stands in the file: from its header through the byte after
// "endobj" (a stream's data is skipped by its Length, so "endobj" inside it does not end the object);
// an object inside an object stream is rebuilt as "num 0 obj\r...bytes... endobj\r". Nothing for a
// free or unknown object, or one without "endobj".
std::optional<std::string> rawObjectText(CXrefTable& xref, int32_t num);

// The same text in the pieces it is joined from, for a copy that writes it on at once: a compressed
// object's header, its bytes in the object stream and its "endobj"; a plain object's text is the
// body alone, a view of the file. The body stays valid until the next read of the table.
struct RawObjectPieces {
    std::string head;
    std::string_view body;
    std::string_view tail;
};
std::optional<RawObjectPieces> rawObjectPieces(CXrefTable& xref, int32_t num);

// Index of the last byte of the first occurrence of `pattern` in bytes[start, end); 0 when absent.
size_t findInBuffer(std::string_view bytes, size_t start, size_t end, std::string_view pattern);

// File position of the last byte of the first occurrence of `pattern` at or after `start`; 0 when absent.
int64_t findInFile(const CFileData& file, int64_t start, std::string_view pattern);

struct IntegerAfterKey {
    int32_t value = 0;
    bool isReference = false;  // written as "value 0 R"
};

// The first decimal integer after the first occurrence of `key`; 0 when the key is absent.
IntegerAfterKey integerAfterKey(std::string_view bytes, std::string_view key);

}  // namespace quillon
