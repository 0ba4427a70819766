/*
 * Finds the user's home, config and data folders from the environment, and turns Windows-style
 * paths into paths under the home folder. Every folder value is read from the environment on each
 * call.
 */
#include "frontend/model/Paths.h"

#include <cstdlib>
#include <filesystem>

namespace quillon::model {

namespace {

// A variable that is set but empty counts as unset and yields the fallback.
std::string environmentOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

bool hasDrivePrefix(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

}  // namespace

std::string homeFolder() {
    return environmentOr("HOME", "/tmp");
}

std::string configFolder() {
    return environmentOr("XDG_CONFIG_HOME", homeFolder() + "/.config") + "/quillon";
}

std::string dataFolder() {
    return environmentOr("XDG_DATA_HOME", homeFolder() + "/.local/share") + "/quillon";
}

std::string defaultSetupFile() {
    return configFolder() + "/Default.qsf";
}

std::string defaultListFile() {
    return dataFolder() + "/default.lst";
}

std::string inHome(std::string_view name) {
    return joinPath(homeFolder(), name);
}

// Examples: "c:\docs\a.pdf" becomes home/docs/a.pdf, "c:" becomes the home folder, and
// "docs\a.pdf" becomes "docs/a.pdf". "a/b\c" is kept as is because it holds a "/". A drive prefix
// is handled even when the rest uses "/", so "c:/x" becomes home/x.
std::string nativePath(std::string_view path) {
    const bool drive = hasDrivePrefix(path);
    if (!drive && (path.find('\\') == std::string_view::npos || path.find('/') != std::string_view::npos))
        return std::string(path);
    std::string rest(drive ? path.substr(2) : path);
    for (char& c : rest)
        if (c == '\\') c = '/';
    if (!drive) return rest;
    // Leading slashes are dropped so that joinPath puts a single "/" between home and the rest.
    while (!rest.empty() && rest.front() == '/')
        rest.erase(0, 1);
    return rest.empty() ? homeFolder() : joinPath(homeFolder(), rest);
}

std::string_view lastPathComponent(std::string_view path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string_view folderOfPath(std::string_view path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? path : path.substr(0, cut);
}

// An empty folder gives "/" followed by the name.
std::string joinPath(std::string_view folder, std::string_view name) {
    std::string joined(folder);
    if (joined.empty() || joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

void createParentFolder(const std::string& file) {
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    // Errors from creating the folders are ignored and not passed to the caller.
    std::error_code ignored;
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
}

}  // namespace quillon::model
