#include "tests/pdf/QpdfReference.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string_view>

namespace quillon::qpdf {

CommandResult run(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::vector<int32_t> pageObjects(const std::string& path) {
    std::vector<int32_t> pages;
    std::istringstream lines(run("qpdf --show-pages " + quoted(path)).output);
    for (std::string line; std::getline(lines, line);) {
        int page = 0, num = 0, gen = 0;
        if (std::sscanf(line.c_str(), "page %d: %d %d R", &page, &num, &gen) == 3) pages.push_back(num);
    }
    return pages;
}

std::map<int32_t, XrefRow> xref(const std::string& path) {
    std::map<int32_t, XrefRow> rows;
    std::istringstream lines(run("qpdf --show-xref " + quoted(path)).output);
    for (std::string line; std::getline(lines, line);) {
        int num = 0, gen = 0, stream = 0, index = 0;
        long long offset = 0;
        if (std::sscanf(line.c_str(), "%d/%d: uncompressed; offset = %lld", &num, &gen, &offset) == 3)
            rows[num] = XrefRow{gen, 1, offset, 0};
        else if (std::sscanf(line.c_str(), "%d/%d: compressed; stream = %d, index = %d", &num, &gen, &stream,
                             &index) == 4)
            rows[num] = XrefRow{gen, 2, stream, index};
    }
    return rows;
}

bool encrypted(const std::string& path) {
    return run("qpdf --requires-password " + quoted(path)).exitCode != 2;
}

std::optional<std::string> rawStreamData(const std::string& path, int32_t num) {
    CommandResult r = run("qpdf --show-object=" + std::to_string(num) + " --raw-stream-data " + quoted(path));
    if (r.exitCode != 0 && r.exitCode != 3) return std::nullopt;
    return r.output;
}

namespace {

// The object number of the "obj:N G R" key that stands last before `pos` in qpdf's JSON.
std::optional<int32_t> keyBefore(const std::string& json, size_t pos) {
    const size_t key = json.rfind("\"obj:", pos);
    if (key == std::string::npos) return std::nullopt;
    return static_cast<int32_t>(std::strtol(json.c_str() + key + 5, nullptr, 10));
}

}  // namespace

ObjectsDump dumpObjects(const std::string& path, const std::string& folder) {
    ObjectsDump dump;
    const std::string prefix = folder + "/s";
    const std::string json =
        run("qpdf --json --json-key=qpdf --json-stream-data=file --json-stream-prefix=" + quoted(prefix) +
            " " + quoted(path))
            .output;
    for (size_t at = json.find("\"obj:"); at != std::string::npos;) {
        const int32_t num = static_cast<int32_t>(std::strtol(json.c_str() + at + 5, nullptr, 10));
        dump.objects.insert(num);
        const size_t next = json.find("\"obj:", at + 1);
        const std::string_view object =
            std::string_view(json).substr(at, next == std::string::npos ? next : next - at);
        if (object.find("\"/Type\": \"/XRef\"") != std::string_view::npos) dump.xrefStreams.insert(num);
        at = next;
    }
    for (size_t at = json.find("\"value\": null"); at != std::string::npos;
         at = json.find("\"value\": null", at + 1))
        if (auto num = keyBefore(json, at)) dump.nullObjects.insert(*num);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("s-", 0) == 0) dump.streamFiles[std::stoi(name.substr(2))] = entry.path().string();
    }
    return dump;
}

}  // namespace quillon::qpdf
