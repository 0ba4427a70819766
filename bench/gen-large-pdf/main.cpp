// gen-large-pdf: writes the benchmark input, a large PDF with object streams and a
// cross-reference stream. The same arguments always give the same bytes.
// Usage: gen-large-pdf <output.pdf> [pages [image-kB]]   (pages: 1 to 1000000, default 2000;
// image-kB: an unfiltered image of that size on every page, default none)

#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>

#include "bench/gen-large-pdf/LargeDocument.h"

namespace {

constexpr int kMaxPages = 1000000;

bool parseImageBytes(const char* text, long& bytes) {
    const char* end = text + std::strlen(text);
    long kilobytes = 0;
    const auto [rest, error] = std::from_chars(text, end, kilobytes);
    if (error != std::errc() || rest != end || kilobytes < 0 || kilobytes > 1000000) return false;
    bytes = kilobytes * 1000;
    return true;
}

bool parsePageCount(const char* text, int& pages) {
    const char* end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, pages);
    return error == std::errc() && rest == end && pages >= 1 && pages <= kMaxPages;
}

}  // namespace

int main(int argc, char** argv) {
    quillon::largepdf::LargeDocumentOptions options;
    if (argc < 2 || argc > 4 || (argc >= 3 && !parsePageCount(argv[2], options.pageCount)) ||
        (argc == 4 && !parseImageBytes(argv[3], options.imageBytes))) {
        std::fprintf(stderr, "usage: %s <output.pdf> [pages [image-kB]]   (pages: 1 to %d, default %d)\n",
                     argv[0], kMaxPages, quillon::largepdf::LargeDocumentOptions{}.pageCount);
        return 2;
    }
    try {
        const std::string bytes = quillon::largepdf::buildLargeDocument(options);
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "gen-large-pdf: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen-large-pdf: %s\n", e.what());
        return 1;
    }
    return 0;
}
