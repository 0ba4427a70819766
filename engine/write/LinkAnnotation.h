#pragma once

#include <string>
#include <string_view>

#include "engine/pdf/PageBox.h"
#include "engine/write/StampSettings.h"

namespace quillon {

// Link annotation objects. Both builders write the same dictionary, entry for entry; they differ in
// where the rectangle and the target come from and in the spacing of the launch action. The text
// starts with " 0 obj\n<<\n" and ends with ">>\nendobj\n"; the writer puts the object number in front.
// A highlight, line style or action that the look does not know leaves its key out.

// Writes the link objects of one look: what depends only on the look is put together once (a match
// mode writes tens of thousands of links).
class LinkWriter {
  public:
    explicit LinkWriter(const LinkLook& look);

    // As writeStampLink and writeMatchLink below, with this writer's look.
    std::string stampLink(const StampSettings& settings, std::string_view target, const PageBox& box,
                          int rotation) const;
    std::string matchLink(MatchRecord& match) const;

    struct Rect {
        float x0, y0, x1, y1;
    };
    // The launch action of a stamp's link and of a match's link differ only in their spacing.
    enum class LaunchSpacing { Stamp, Match };

  private:
    std::string linkObject(const Rect& rect, std::string_view target, LaunchSpacing spacing) const;

    LinkLook look_;
    std::string head_;    // up to the rectangle's numbers
    std::string middle_;  // from the rectangle's end up to the action
};

// The link over the stamp on a page with `box` and effective rotation `rotation`: the stamp's box
// placed with its border inset, grown by the look's extend values.
std::string writeStampLink(const StampSettings& settings, const LinkLook& look, std::string_view target,
                           const PageBox& box, int rotation);

// The link over a place found in the text: the match's box grown by the look's extend values, which
// is written back into `match`.
std::string writeMatchLink(const LinkLook& look, MatchRecord& match);

}  // namespace quillon
