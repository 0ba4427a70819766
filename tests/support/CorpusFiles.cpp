/*
 * Supplies the corpus tests' parameters (the corpus folder's PDF names) and turns each name into a
 * gtest test name.
 */
#include "tests/support/CorpusFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace quillon::testsupport {

std::vector<std::string> corpusPdfNames() {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overload makes a missing or unreadable folder end the loop instead of
    // throwing, so the list comes back empty.
    for (const auto& entry : std::filesystem::directory_iterator(QUILLON_CORPUS_DIR, error))
        if (entry.path().extension() == ".pdf") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string corpusTestName(const testing::TestParamInfo<std::string>& info) {
    // Drops the last four characters, the ".pdf" that corpusPdfNames filters for; for example,
    // "form-1 v2.pdf" gives "form_1_v2".
    std::string name = info.param.substr(0, info.param.size() - 4);
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

}  // namespace quillon::testsupport
