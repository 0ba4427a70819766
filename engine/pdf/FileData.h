#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// The bytes of one input file, mapped (or read) once. Every stream, search and raw copy of a document
// reads from this one view, so no search costs a system call per byte and the input file is never
// touched again. A mapped file costs page cache, not heap: a 1 GB input does not need 1 GB of memory.
class CFileData {
  public:
    // Maps the whole file read-only (reads it when it cannot be mapped); nothing when it cannot be
    // opened or read, is not a regular file, or its name holds a NUL byte (the system would open the
    // name cut at the NUL, another file).
    static std::shared_ptr<const CFileData> load(const std::string& path);
    static std::shared_ptr<const CFileData> fromBytes(std::string bytes);

    ~CFileData();
    CFileData(const CFileData&) = delete;
    CFileData& operator=(const CFileData&) = delete;

    const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(view_.data()); }
    int64_t size() const { return static_cast<int64_t>(view_.size()); }
    std::string_view view() const { return view_; }
    // Bytes [from, to) clamped to the file.
    std::string_view slice(int64_t from, int64_t to) const;
    // Lets the system take back the mapped pages read so far: they stay in its file cache, and a
    // later read maps them in again. A long copy that reads the file once thus holds only the part it
    // is reading, not the whole file. Nothing for a file read into memory.
    void releaseResidentPages() const;

  private:
    explicit CFileData(std::string bytes) : bytes_(std::move(bytes)), view_(bytes_) {}
    CFileData(void* mapping, size_t length)
        : mapping_(mapping), view_(static_cast<const char*>(mapping), length) {}

    std::string bytes_;        // the bytes when read or given
    void* mapping_ = nullptr;  // the mapping when mapped
    std::string_view view_;    // whichever of the two holds the file
};

}  // namespace quillon
