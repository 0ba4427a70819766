#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::largepdf {

// Collects numbered objects and lays them out as a PDF 1.5 file the way current writers do: every
// object that is not a stream goes into an object stream (a fixed number per stream), streams are
// written as plain objects, and a Flate-compressed cross-reference stream with the PNG Up predictor
// ends the file.
class XrefStreamPdfWriter {
  public:
    // Object streams hold at most this many objects; the index field of the xref rows is one byte.
    static constexpr size_t kMaxObjectsPerStream = 256;

    explicit XrefStreamPdfWriter(size_t objectsPerStream = 100);

    // Takes the next object number; its body is given later with setObject or setStream.
    int reserve();
    // An object that is not a stream (the text between "obj" and "endobj"); it goes into an object stream.
    void setObject(int number, std::string body);
    // A stream object with its dictionary entries (without "<<", ">>" and Length) and its encoded data.
    void setStream(int number, std::string_view dictEntries, std::string_view data);

    // The whole file, with Root and Info named in the cross-reference stream's dictionary.
    std::string finish(int root, int info) const;

  private:
    struct Slot {
        std::string body;
        bool isStream = false;
        bool isSet = false;
    };
    struct XrefEntry {
        unsigned type = 0;
        std::uint64_t field2 = 0;  // offset (type 1) or object stream number (type 2)
        unsigned field3 = 0;       // index in the object stream (type 2)
    };
    class Layout;

    size_t objectsPerStream_;
    std::vector<Slot> slots_;  // slots_[n - 1] is object n
};

}  // namespace quillon::largepdf
