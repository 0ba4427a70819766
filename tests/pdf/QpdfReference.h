// qpdf's view of a file, read from its command-line output: the reference the corpus test holds the
// reader to.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quillon::qpdf {

// The page objects' numbers in page order ("qpdf --show-pages").
std::vector<int32_t> pageObjects(const std::string& path);

struct XrefRow {
    int32_t generation = 0;
    int32_t type = 0;    // 1: uncompressed, 2: compressed
    int64_t offset = 0;  // type 1: file offset; type 2: the object stream's number
    int32_t index = 0;   // type 2: the index inside the object stream
};
// The in-use cross-reference entries by object number ("qpdf --show-xref").
std::map<int32_t, XrefRow> xref(const std::string& path);

// True when qpdf finds the file encrypted ("qpdf --requires-password": exit code 2 means not).
bool encrypted(const std::string& path);

// The raw (undecoded) data of stream object `num` ("qpdf --show-object=N --raw-stream-data").
std::optional<std::string> rawStreamData(const std::string& path, int32_t num);

// Every object qpdf reads, and every stream's data decoded as far as qpdf decodes it (FlateDecode with
// its predictors among them), from one "qpdf --json --json-stream-data=file" run.
struct ObjectsDump {
    std::set<int32_t> objects;                   // numbers of the objects qpdf lists
    std::set<int32_t> nullObjects;               // of those, the ones that read as null
    std::set<int32_t> xrefStreams;               // of those, the cross-reference streams (/Type /XRef)
    std::map<int32_t, std::string> streamFiles;  // stream object number -> file with its data
};
// Writes the stream files into `folder`.
ObjectsDump dumpObjects(const std::string& path, const std::string& folder);

}  // namespace quillon::qpdf
