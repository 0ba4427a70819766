// Whole files read and written as bytes.
#pragma once

#include <string>

namespace quillon::testsupport {

// Both throw when the file cannot be read or written.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

bool exists(const std::string& path);

}  // namespace quillon::testsupport
