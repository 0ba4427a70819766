// A whole job over arbitrary bytes: the input, written to a file, goes through the copy, adding and
// remove modes into a temporary output. Besides a crash, a sanitizer report, a hang or runaway
// memory, a finding is a job that leaves a file behind when it fails, or reports success without
// its output.

#include <dirent.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/JobDriver.h"
#include "engine/JobSettings.h"

namespace {

const std::string& workFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/quillon-fuzz-job-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) std::abort();
        return std::string(pattern);
    }();
    return folder;
}

// The names in the work folder, hidden ones included.
int entryCount(const std::string& folder) {
    int count = 0;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") ++count;
        ::closedir(dir);
    }
    return count;
}

void runMode(quillon::JobSettings settings, const std::string& input, const std::string& output) {
    const bool ok = quillon::runJob(settings, input, output);
    const bool written = ::access(output.c_str(), F_OK) == 0;
    if (ok != written) std::abort();  // success without output, or a failed job's leftover output
    if (written) ::unlink(output.c_str());
    if (entryCount(workFolder()) != 1) std::abort();  // a temporary file left behind
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("QUILLON_TRACE", "off", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string input = workFolder() + "/in.pdf";
    const std::string output = workFolder() + "/out.pdf";
    std::FILE* file = std::fopen(input.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(bytes, 1, size, file) != size) std::abort();
    std::fclose(file);

    quillon::JobSettings copy;
    copy.add = 0;
    runMode(copy, input, output);

    quillon::JobSettings add;
    add.strText = "Quillon stamp";
    add.strLink = "https://example.com/q";
    runMode(add, input, output);

    quillon::JobSettings remove;
    remove.add = 0;
    remove.remove = 1;
    runMode(remove, input, output);
    return 0;
}
