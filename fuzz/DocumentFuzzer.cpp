// The whole reader over arbitrary bytes, as a job reads a document: open, pages and their contents,
// the page box table, every object and its raw text, every stream's bytes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/pdf/ReaderExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    quillon::exercise::Limits limits;
    limits.streamBytes = size_t{1} << 20;
    limits.contentObjects = 100000;
    limits.objectNumbers = 4096;
    quillon::exercise::readEverything(
        quillon::CFileData::fromBytes(std::string(reinterpret_cast<const char*>(bytes), size)), limits);
    return 0;
}
