// Character records made by hand, as the scanner would give them for simple lines of text, and the
// trace lines the finders print while a test runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/CharRecord.h"

namespace quillon::matchtest {

// One record per byte of `text`, on a line whose first glyph starts at (x, y) on `page`: each glyph
// `width` wide and `size` high, the next starting where the previous ends.
std::vector<CharRecord> line(std::string_view text, double x, double y, int page = 1, double width = 6,
                             double size = 10);

// `a` followed by `b`.
std::vector<CharRecord> operator+(std::vector<CharRecord> a, const std::vector<CharRecord>& b);

// Collects the trace lines written while it lives.
class TraceCapture {
  public:
    TraceCapture();
    ~TraceCapture();
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

}  // namespace quillon::matchtest
