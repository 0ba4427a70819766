// The real-world PDFs of the corpus, as parameters of corpus tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon::testsupport {

// The names of the corpus folder's ".pdf" files, sorted; none when the folder is missing.
std::vector<std::string> corpusPdfNames();

// The file's name without ".pdf", every character but letters and digits made "_": a test name.
std::string corpusTestName(const testing::TestParamInfo<std::string>& info);

}  // namespace quillon::testsupport
