#pragma once

#include <string>
#include <string_view>

namespace quillon::pdfgen {

// Builds the operators of a page content stream that shows lines of text.
class TextContent {
  public:
    // BT, the font resource name and size, and the text matrix [a b c d e f].
    void beginText(std::string_view fontResource, double size, double a, double b, double c, double d,
                   double e, double f);
    // BT, the font and an unturned start point.
    void beginText(std::string_view fontResource, double size, double x, double y) {
        beginText(fontResource, size, 1, 0, 0, 1, x, y);
    }
    // Moves to the start of the next line, dx and dy from the start of the current one.
    void moveLine(double dx, double dy);
    void show(std::string_view text);
    void endText();
    void fillRgb(double r, double g, double b);

    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

}  // namespace quillon::pdfgen
