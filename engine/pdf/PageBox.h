#pragma once

#include <array>
#include <optional>

namespace quillon {

// A page rectangle as written in the file: x1 y1 x2 y2.
using PageBox = std::array<double, 4>;

inline constexpr PageBox kDefaultPageBox{0, 0, 612, 792};

// The boxes a page-tree node passes down to its kids; a page's box is its crop box, else its media
// box, else the default Letter box.
struct InheritedBoxes {
    std::optional<PageBox> cropBox;
    std::optional<PageBox> mediaBox;

    PageBox effective() const { return cropBox ? *cropBox : mediaBox ? *mediaBox : kDefaultPageBox; }
};

}  // namespace quillon
