/*
 * Builds character records by hand, one per byte, each glyph starting where the last ended, and
 * sends the trace sink's output into a string while a TraceCapture lives.
 */
#include "tests/match/Records.h"

#include "engine/TraceSink.h"

namespace quillon::matchtest {

std::vector<CharRecord> line(std::string_view text, double x, double y, int page, double width, double size) {
    std::vector<CharRecord> records;
    for (char c : text) {
        CharRecord r;
        r.x = x;
        r.y = y;
        r.page = page;
        r.extent1 = x + width;
        r.extent2 = y + size;
        r.ch = static_cast<uint8_t>(c);
        // The byte goes through unsigned char, so bytes above 127 become code points 128 to 255,
        // not negative values.
        r.unicode = static_cast<unsigned char>(c);
        records.push_back(r);
        x += width;
    }
    return records;
}

std::vector<CharRecord> operator+(std::vector<CharRecord> a, const std::vector<CharRecord>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TraceCapture::TraceCapture() {
    // The lambda captures this, so text goes only into this object's string until the destructor
    // runs.
    TraceSink::instance().setWriter([this](std::string_view t) { text_ += t; });
}

TraceCapture::~TraceCapture() {
    // Sets an empty writer rather than the earlier one, so an enclosing capture gets nothing after
    // an inner one ends.
    TraceSink::instance().setWriter({});
}

}  // namespace quillon::matchtest
