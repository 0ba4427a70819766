// The embedded font program readers over arbitrary bytes: the Type 1 clear-text reader and the compact
// font format reader (name, charset, encoding).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/text/fonts/FontProgram.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)readType1Program(bytes);
    (void)readCompactProgram(bytes);
    return 0;
}
