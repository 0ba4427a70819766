/*
 * Runs the qpdf command-line tool on a file and turns its text output into the values the corpus
 * test compares the reader with. Each query starts a fresh qpdf process through runQpdf and scans
 * the lines or JSON it prints with sscanf patterns and string searches. Lines that match no
 * pattern are skipped, so unexpected output yields empty results rather than errors. dumpObjects
 * is the one query that leaves files behind: qpdf writes each stream's data into the given folder,
 * and the folder is then listed to map object numbers to those files.
 */
#include "tests/pdf/QpdfReference.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string_view>

#include "tests/support/Subprocess.h"

namespace quillon::qpdf {

namespace {

// qpdf's exit code and standard output (its standard error is dropped).
testsupport::RunResult runQpdf(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"qpdf"};
    argv.insert(argv.end(), args.begin(), args.end());
    return testsupport::run(argv);
}

}  // namespace

std::vector<int32_t> pageObjects(const std::string& path) {
    std::vector<int32_t> pages;
    std::istringstream lines(runQpdf({"--show-pages", path}).out);
    for (std::string line; std::getline(lines, line);) {
        int page = 0, num = 0, gen = 0;
        // All three fields must match; only the object number is kept, in the order qpdf prints,
        // so "page 1: 3 0 R" adds 3.
        if (std::sscanf(line.c_str(), "page %d: %d %d R", &page, &num, &gen) == 3) pages.push_back(num);
    }
    return pages;
}

std::map<int32_t, XrefRow> xref(const std::string& path) {
    std::map<int32_t, XrefRow> rows;
    std::istringstream lines(runQpdf({"--show-xref", path}).out);
    for (std::string line; std::getline(lines, line);) {
        int num = 0, gen = 0, stream = 0, index = 0;
        long long offset = 0;
        // Uncompressed rows become type 1 with the file offset; compressed rows become type 2 with
        // the object stream's number in the offset field. A repeated object number keeps the last
        // line.
        if (std::sscanf(line.c_str(), "%d/%d: uncompressed; offset = %lld", &num, &gen, &offset) == 3)
            rows[num] = XrefRow{gen, 1, offset, 0};
        else if (std::sscanf(line.c_str(), "%d/%d: compressed; stream = %d, index = %d", &num, &gen, &stream,
                             &index) == 4)
            rows[num] = XrefRow{gen, 2, stream, index};
    }
    return rows;
}

bool encrypted(const std::string& path) {
    // Only exit code 2 counts as unencrypted; any other code, a failed run included, reads as
    // encrypted.
    return runQpdf({"--requires-password", path}).exitCode != 2;
}

std::optional<std::string> rawStreamData(const std::string& path, int32_t num) {
    const testsupport::RunResult r =
        runQpdf({"--show-object=" + std::to_string(num), "--raw-stream-data", path});
    // qpdf exits with 3 when it finishes with warnings, so its output is still taken then.
    if (r.exitCode != 0 && r.exitCode != 3) return std::nullopt;
    return r.out;
}

namespace {

// The object number of the "obj:N G R" key that stands last before `pos` in qpdf's JSON.
std::optional<int32_t> keyBefore(const std::string& json, size_t pos) {
    // rfind finds the last key starting at or before pos; the 5 skipped characters are the quote
    // and "obj:", leaving strtol at the number.
    const size_t key = json.rfind("\"obj:", pos);
    if (key == std::string::npos) return std::nullopt;
    return static_cast<int32_t>(std::strtol(json.c_str() + key + 5, nullptr, 10));
}

}  // namespace

ObjectsDump dumpObjects(const std::string& path, const std::string& folder) {
    ObjectsDump dump;
    const std::string prefix = folder + "/s";
    const std::string json = runQpdf({"--json", "--json-key=qpdf", "--json-stream-data=file",
                                      "--json-stream-prefix=" + prefix, path})
                                 .out;
    // Each object's text runs from its key to the next key, or to the end of the JSON, so the
    // /XRef test sees only that object.
    for (size_t at = json.find("\"obj:"); at != std::string::npos;) {
        const int32_t num = static_cast<int32_t>(std::strtol(json.c_str() + at + 5, nullptr, 10));
        dump.objects.insert(num);
        const size_t next = json.find("\"obj:", at + 1);
        const std::string_view object =
            std::string_view(json).substr(at, next == std::string::npos ? next : next - at);
        if (object.find("\"/Type\": \"/XRef\"") != std::string_view::npos) dump.xrefStreams.insert(num);
        at = next;
    }
    // Each null value is credited to the nearest object key before it.
    for (size_t at = json.find("\"value\": null"); at != std::string::npos;
         at = json.find("\"value\": null", at + 1))
        if (auto num = keyBefore(json, at)) dump.nullObjects.insert(*num);
    std::error_code ec;
    // The error_code overload gives no entries for a missing folder instead of throwing; qpdf
    // names files "s-N" from the "s" prefix, and stoi reads N.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("s-", 0) == 0) dump.streamFiles[std::stoi(name.substr(2))] = entry.path().string();
    }
    return dump;
}

}  // namespace quillon::qpdf
