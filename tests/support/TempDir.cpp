/*
 * Creates a uniquely named folder under the system temporary folder and deletes it, with
 * everything inside, when the object is destroyed. entries lists its top level so tests can see
 * what a job left behind.
 */
#include "tests/support/TempDir.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace quillon::testsupport {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillon-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // A test may have taken away write permission from a folder inside.
    std::error_code ignored;
    // Each folder inside gets owner permissions back, because remove_all cannot empty a folder
    // without write permission. All errors are ignored, so the destructor does not throw.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
        if (entry.is_directory(ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::entries() const {
    std::vector<std::string> names;
    // Only the top level is listed, without "." and "..". This overload throws when the folder
    // cannot be read.
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace quillon::testsupport
