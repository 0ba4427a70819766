/*
 * Reads and writes line-based text files. Read bytes become UTF-8 by trying UTF-8, then
 * Windows-1252, then Latin-1 through iconv, and written lines get CRLF ends.
 */
#include "frontend/model/TextFile.h"

#include <iconv.h>

#include <fstream>
#include <iterator>

namespace quillon::model {

namespace {

// The whole of `bytes` through iconv, or nothing when a byte sequence is not valid in `from`.
std::optional<std::string> convert(const char* from, std::string_view bytes) {
    iconv_t cd = iconv_open("UTF-8", from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // Three output bytes per input byte covers the widest case, since a Windows-1252 byte such as
    // 0x80 becomes the three-byte UTF-8 euro sign; the extra four leave room when the input is
    // empty.
    std::string out(bytes.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // An invalid or truncated sequence makes iconv fail or leaves input unread, and either way the
    // whole conversion is refused rather than returning a part.
    if (rc == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

std::string textToUtf8(std::string_view bytes) {
    // Converting UTF-8 to UTF-8 acts as a validity check: only well-formed input passes,
    // unchanged.
    if (auto utf8 = convert("UTF-8", bytes)) return *utf8;
    if (auto ansi = convert("WINDOWS-1252", bytes)) return *ansi;
    // The five bytes Windows-1252 leaves unassigned: read byte by byte as Latin-1.
    return convert("ISO-8859-1", bytes).value_or(std::string());
}

std::optional<std::vector<std::string>> readTextLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string text = textToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
    std::vector<std::string> lines;
    size_t start = 0;
    // A final newline ends the loop without adding an empty last line; an empty file gives an
    // empty list, not nothing.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool writeTextLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (const std::string& line : lines)
        out << line << "\r\n";
    return true;
}

}  // namespace quillon::model
