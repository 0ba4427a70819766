/*
 * Reads and writes whole files as raw bytes, throwing on failure, and checks for existence without
 * throwing.
 */
#include "tests/support/Files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quillon::testsupport {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The check comes after the write, so a file that failed to open also throws here, because
    // writing to a failed stream does nothing.
    if (!out) throw std::runtime_error("cannot write " + path);
}

bool exists(const std::string& path) {
    std::error_code ignored;
    // Any filesystem error, such as a folder that cannot be searched, is reported as absent.
    return std::filesystem::exists(path, ignored);
}

}  // namespace quillon::testsupport
