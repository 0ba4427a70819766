#include "engine/write/OutputFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/pdf/PdfException.h"

namespace quillon {

namespace {

constexpr size_t kBufferSize = 256 << 10;

// Folder and name of a path; "/" and "\" both separate.
std::pair<std::string, std::string> splitPath(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The process's file creation mask, read without changing it (other threads may be creating files).
mode_t currentUmask() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status) {
        char line[256];
        unsigned mask = 0;
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &mask) == 1) {
                std::fclose(status);
                return static_cast<mode_t>(mask);
            }
        std::fclose(status);
    }
    return 022;
}

// A write beyond the process's file size limit (RLIMIT_FSIZE) raises SIGXFSZ, which by default ends
// the process with the temporary file left behind. Ignored, the write fails with EFBIG instead and
// the job fails cleanly. A handler the program installed itself is left alone.
void ignoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            ::sigaction(SIGXFSZ, &ignore, nullptr);
        }
    });
}

}  // namespace

COutputFile::COutputFile(std::string target) : target_(std::move(target)), buffer_(kBufferSize) {
    ignoreFileSizeSignal();
    auto [folder, name] = splitPath(target_);
    // A NUL byte would cut the name the system sees: the file would be made under another name.
    if (name.empty() || target_.find('\0') != std::string::npos)
        throw CPdfException("Output file create error");
    std::string pattern = folder + "/." + name + ".XXXXXX";
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) throw CPdfException("Output file create error");
    tempPath_ = pattern;
    // mkstemp makes the file private; the output gets the permissions a newly created file would.
    ::fchmod(fd_, 0666 & ~currentUmask());
}

COutputFile::~COutputFile() {
    discard();
}

void COutputFile::write(std::string_view bytes) {
    if (bytes.empty()) return;  // an empty view may have no data at all, which memcpy must not get
    position_ += static_cast<int64_t>(bytes.size());
    if (bytes.size() >= buffer_.size()) {
        flush();
        for (size_t done = 0; done < bytes.size();) {
            ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw CPdfException("Output file write error");
            done += static_cast<size_t>(n);
        }
        return;
    }
    if (used_ + bytes.size() > buffer_.size()) flush();
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

void COutputFile::writeNumber(int64_t value) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    write(std::string_view(text, static_cast<size_t>(end - text)));
}

void COutputFile::flush() {
    if (fd_ < 0) throw CPdfException("Output file write error");
    for (size_t done = 0; done < used_;) {
        ssize_t n = ::write(fd_, buffer_.data() + done, used_ - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw CPdfException("Output file write error");
        done += static_cast<size_t>(n);
    }
    used_ = 0;
}

void COutputFile::commit() {
    flush();
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 || std::rename(tempPath_.c_str(), target_.c_str()) != 0) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
        throw CPdfException("Output file write error");
    }
    tempPath_.clear();
}

void COutputFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

}  // namespace quillon
