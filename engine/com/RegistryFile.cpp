/*
 * Keeps the per-user registry file in memory as an ordered list of keys, each an ordered list of
 * name/value pairs, found by linear, ASCII case-blind search. load reads the whole file and hands
 * its text to parse; save renders text() and puts it in place through a temporary file. Callers
 * load, change the copy through createKey, setValue, removeValue and removeKeyIfEmpty, then save;
 * nothing reaches the file in between.
 */
#include "engine/com/RegistryFile.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/com/AsciiCase.h"

namespace quillon::com {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    return equalsIgnoringAsciiCase(a, b);
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::string homeFolder() {
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    const passwd* entry = getpwuid(getuid());
    // Falls back to the password database when HOME is unset or empty, and to the current folder
    // when that has no entry either.
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : ".";
}

}  // namespace

std::string RegistryFile::path() {
    std::string file = environment("QUILLON_REGISTRY");
    if (!file.empty()) return file;
    std::string config = environment("XDG_CONFIG_HOME");
    // Relative values are invalid by the XDG rules and are ignored.
    if (config.empty() || config.front() != '/') config = homeFolder() + "/.config";
    return config + "/quillon/registry.ini";
}

std::optional<RegistryFile> RegistryFile::load(const std::string& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    // Only a missing file reads as an empty registry; any other open error yields nullopt, so a
    // caller never saves over a file it could not read.
    if (in == nullptr) return errno == ENOENT ? std::optional<RegistryFile>(RegistryFile()) : std::nullopt;
    std::string text;
    char buffer[8192];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        text.append(buffer, count);
    bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) return std::nullopt;
    return parse(text);
}

RegistryFile RegistryFile::parse(std::string_view text) {
    RegistryFile registry;
    std::string currentKey;
    bool inKey = false;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        std::string_view line = trim(raw);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        // A line like [A\B] creates key A\B even if no values follow, so empty keys survive a save
        // and reload; the same key met again later, in any case, continues the existing one.
        if (line.front() == '[' && line.back() == ']') {
            currentKey = line.substr(1, line.size() - 2);
            registry.createKey(currentKey);
            inKey = true;
            continue;
        }
        // The split uses the untrimmed line: for "  Name = x" the name is trimmed to "Name" while
        // the value stays " x". Lines before the first key or without '=' are skipped.
        std::size_t equals = raw.find('=');
        if (!inKey || equals == std::string_view::npos) continue;  // not a line of this format
        registry.setValue(currentKey, trim(raw.substr(0, equals)), raw.substr(equals + 1));
    }
    return registry;
}

std::string RegistryFile::text() const {
    std::string out =
        "; Quillon component registry. Registration adds entries; unregistration removes them.\n";
    for (const Key& key : keys_) {
        out += "\n[" + key.path + "]\n";
        for (const auto& [name, value] : key.values)
            out += name + "=" + value + "\n";
    }
    return out;
}

bool RegistryFile::save(const std::string& file) const {
    std::filesystem::path target(file);
    std::error_code error;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    if (error) return false;
    // mkstemp replaces the six X's with a unique name in the target's own folder, so the rename
    // stays on one file system and swaps the old file for the new in one step.
    std::string temporary = file + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    std::string content = text();
    // A short write counts as failure, and so does a failed close; either removes the temporary
    // file and leaves the old file as it was.
    bool written = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    written = (::close(fd) == 0) && written;
    if (!written || std::rename(temporary.c_str(), file.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

RegistryFile::Key* RegistryFile::findKey(std::string_view key) {
    auto it = std::ranges::find_if(keys_, [key](const Key& k) { return sameName(k.path, key); });
    return it == keys_.end() ? nullptr : &*it;
}

const RegistryFile::Key* RegistryFile::findKey(std::string_view key) const {
    return const_cast<RegistryFile*>(this)->findKey(key);
}

bool RegistryFile::hasKey(std::string_view key) const {
    return findKey(key) != nullptr;
}

std::optional<std::string> RegistryFile::value(std::string_view key, std::string_view name) const {
    const Key* k = findKey(key);
    if (k == nullptr) return std::nullopt;
    for (const auto& [valueName, value] : k->values) {
        if (sameName(valueName, name)) return value;
    }
    return std::nullopt;
}

void RegistryFile::createKey(std::string_view key) {
    // Keeps the spelling of the first creation: createKey("clsid") after "CLSID" adds nothing.
    if (findKey(key) == nullptr) keys_.push_back(Key{std::string(key), {}});
}

bool RegistryFile::setValue(std::string_view key, std::string_view name, std::string_view value) {
    // Refused before the key is created, so a rejected value leaves the registry unchanged.
    if (value.find_first_of("\r\n") != std::string_view::npos) return false;
    createKey(key);
    Key* k = findKey(key);
    for (auto& [valueName, existing] : k->values) {
        // A name matched in any case keeps its first spelling and only gets the new value; a new
        // name goes to the end, so text() writes values in first-set order.
        if (sameName(valueName, name)) {
            existing = value;
            return true;
        }
    }
    k->values.emplace_back(std::string(name), std::string(value));
    return true;
}

void RegistryFile::removeValue(std::string_view key, std::string_view name) {
    Key* k = findKey(key);
    if (k == nullptr) return;
    std::erase_if(k->values, [name](const auto& entry) { return sameName(entry.first, name); });
}

void RegistryFile::removeKeyIfEmpty(std::string_view key) {
    // A key still holding values stays. Keys are stored by full path, not nested, so removing a
    // parent path leaves its subkeys in place.
    std::erase_if(keys_, [key](const Key& k) { return k.values.empty() && sameName(k.path, key); });
}

}  // namespace quillon::com
