#include "engine/pdf/FileData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quillon {

std::shared_ptr<const CFileData> CFileData::load(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::string bytes;
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the file shrank under us: keep what was read
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    return std::shared_ptr<const CFileData>(new CFileData(std::move(bytes)));
}

std::shared_ptr<const CFileData> CFileData::fromBytes(std::string bytes) {
    return std::shared_ptr<const CFileData>(new CFileData(std::move(bytes)));
}

std::string_view CFileData::slice(int64_t from, int64_t to) const {
    from = std::clamp<int64_t>(from, 0, size());
    to = std::clamp<int64_t>(to, from, size());
    return std::string_view(bytes_).substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
}

}  // namespace quillon
