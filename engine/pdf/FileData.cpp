/*
 * Holds one file's bytes either as a read-only private mapping or, when the file is empty or
 * cannot be mapped, as a string read into memory. A single view points at whichever holds them,
 * and the destructor unmaps only in the mapped case.
 */
#include "engine/pdf/FileData.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quillon {

namespace {

// The whole file read into memory; what was read when the file shrank under us.
std::string readAll(int fd, size_t expected) {
    std::string bytes;
    bytes.resize(expected);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A zero return means end of file (the file shrank since fstat); a negative one other than
        // EINTR is an error. Either stops here with what was read so far.
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace

std::shared_ptr<const CFileData> CFileData::load(const std::string& path) {
    if (path.find('\0') != std::string::npos) return nullptr;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        ::close(fd);
        return nullptr;
    }
    const size_t length = static_cast<size_t>(st.st_size);
    // mmap refuses a length of zero, so an empty file takes the read path and yields an empty
    // string.
    if (length > 0) {
        void* mapping = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapping != MAP_FAILED) {
            ::close(fd);
            return std::shared_ptr<const CFileData>(new CFileData(mapping, length));
        }
    }
    // Reached also when mapping fails.
    std::string bytes = readAll(fd, length);
    ::close(fd);
    return std::shared_ptr<const CFileData>(new CFileData(std::move(bytes)));
}

std::shared_ptr<const CFileData> CFileData::fromBytes(std::string bytes) {
    return std::shared_ptr<const CFileData>(new CFileData(std::move(bytes)));
}

CFileData::~CFileData() {
    // view_ was built with the mapped length, so it gives munmap the right size.
    if (mapping_ != nullptr) ::munmap(mapping_, view_.size());
}

void CFileData::releaseResidentPages() const {
    // The mapping is read-only and private, so its pages are never dirty: dropping them loses nothing.
    if (mapping_ != nullptr) ::madvise(mapping_, view_.size(), MADV_DONTNEED);
}

std::string_view CFileData::slice(int64_t from, int64_t to) const {
    from = std::clamp<int64_t>(from, 0, size());
    // For example, with size 100, (-5, 200) gives bytes [0, 100), and (80, 50) gives an empty view
    // at 80.
    to = std::clamp<int64_t>(to, from, size());
    return view_.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
}

}  // namespace quillon
