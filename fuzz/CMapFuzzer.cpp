// The character-map parser over arbitrary bytes, as a simple font's ToUnicode map (one-byte codes)
// and as a composite font's map (codes of 1 to 4 bytes, a usecmap that reads the bytes again), then
// every lookup a font makes: code lengths over the bytes, CIDs and Unicode texts.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/text/cmap/CharacterMapParser.h"

using namespace quillon;

namespace {

constexpr size_t kMaxLookups = 4096;

void lookUp(const CharacterMap& map, std::string_view bytes) {
    size_t pos = 0;
    for (size_t n = 0; n < kMaxLookups && pos < bytes.size(); ++n) {
        size_t length = map.codeLength(bytes, pos);
        if (length == 0) length = 1;
        uint32_t code = 0;
        for (size_t i = 0; i < length; ++i)
            code = code << 8 | static_cast<unsigned char>(bytes[pos + i]);
        (void)map.cid(static_cast<int>(length), code);
        (void)map.unicode(static_cast<int>(length), code);
        pos += length;
    }
    for (uint32_t code = 0; code < 256; ++code)
        (void)map.unicode(1, code);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (int sourceBytes : {1, 0}) {
        CharacterMap map;
        CharacterMapSyntax syntax;
        syntax.sourceBytes = sourceBytes;
        int nested = 0;
        syntax.useCMap = [&](std::string_view) {
            if (nested++ < 2) parseCharacterMap(bytes, map, syntax);
        };
        parseCharacterMap(bytes, map, syntax);
        lookUp(map, bytes);
    }
    return 0;
}
