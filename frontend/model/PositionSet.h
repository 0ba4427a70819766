#pragma once

#include <string>

namespace quillon::model {

// One group of stamp position settings: where the stamp goes and how it is aligned there.
struct PositionSet {
    std::string preset = "Bottom Left";
    double vertical = 10;
    double horizontal = 20;
    bool fromLeft = true;
    bool fromRight = false;
    bool fromBottom = true;
    bool fromTop = false;
    bool alignLeft = true;
    bool alignRight = false;
    bool alignCenter = false;

    // The even-page set as a new window holds it: bottom right, 80 from the right.
    static PositionSet evenPageDefaults();
    // What every setup-file load sets before reading: measured from the left and the bottom, no
    // alignment.
    void resetForLoad();

    bool operator==(const PositionSet&) const = default;
};

}  // namespace quillon::model
