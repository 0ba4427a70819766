#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// The bytes of one input file, read once. Every stream, search and raw copy of a document reads from
// this one copy, so no search costs a system call per byte and the input file is never touched again.
class CFileData {
  public:
    // Reads the whole file; nothing when it cannot be opened or read.
    static std::shared_ptr<const CFileData> load(const std::string& path);
    static std::shared_ptr<const CFileData> fromBytes(std::string bytes);

    const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(bytes_.data()); }
    int64_t size() const { return static_cast<int64_t>(bytes_.size()); }
    std::string_view view() const { return bytes_; }
    // Bytes [from, to) clamped to the file.
    std::string_view slice(int64_t from, int64_t to) const;

  private:
    explicit CFileData(std::string bytes) : bytes_(std::move(bytes)) {}
    std::string bytes_;
};

}  // namespace quillon
