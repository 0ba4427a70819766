#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// The output PDF while it is written: a temporary file beside the target, written through a large
// buffer and renamed onto the target only by commit(). A job that fails (or is discarded) leaves no
// file behind, and a target that is also the input is replaced only after success.
// Every write error fails the job: a full disk (ENOSPC), the file size limit (EFBIG: the process
// ignores SIGXFSZ from the first output file on, unless it handles that signal itself), an error
// reported only when the file is closed.
class COutputFile {
  public:
    // Throws CPdfException when the temporary file cannot be created.
    explicit COutputFile(std::string target);
    ~COutputFile();
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    void write(std::string_view bytes);
    // The integer in decimal, with no byte around it.
    void writeNumber(int64_t value);
    // Bytes written so far: the position of the next byte in the output.
    int64_t position() const { return position_; }

    // Flushes, closes and renames the file onto the target. Throws on any failure.
    void commit();
    // Closes and removes the temporary file.
    void discard();

    const std::string& target() const { return target_; }

  private:
    void flush();

    std::string target_;
    std::string tempPath_;
    int fd_ = -1;
    std::vector<char> buffer_;
    size_t used_ = 0;
    int64_t position_ = 0;
};

}  // namespace quillon
