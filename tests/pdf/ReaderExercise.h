// Reads everything a document holds, the way the engine's jobs do, for tests and fuzz targets that
// feed the reader arbitrary bytes: only CPdfException may come out of the reader, and the work for
// one input is bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/pdf/FileData.h"

namespace quillon::exercise {

struct Limits {
    size_t streamBytes = size_t{8} << 20;     // bytes read from one stream
    size_t contentObjects = size_t{1} << 20;  // objects read from one page's contents
    size_t objectNumbers = SIZE_MAX;          // object numbers read, from 0 (a table may declare millions)
};

struct Report {
    bool opened = false;
    std::string openFailure;  // the message when the document did not open
    size_t pages = 0;
    size_t boxRows = 0;          // rows of the page box table
    size_t objectsWithText = 0;  // objects whose raw text could be read
    size_t streamBytes = 0;      // bytes delivered by every stream object together
    size_t failures = 0;         // CPdfExceptions met after the document opened
};

// Opens the bytes and, when they open, reads every page's contents, the page box table, every
// object by number with its raw text, and every stream's bytes.
Report readEverything(std::shared_ptr<const CFileData> data, const Limits& limits = {});

}  // namespace quillon::exercise
