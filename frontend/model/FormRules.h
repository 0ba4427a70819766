#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/model/PositionSet.h"

// What the main window's controls do to the settings, without the widgets: the position presets,
// the measure-from and align boxes, the fields each process type shows, the fixed list items.
namespace quillon::model {

struct PositionPreset {
    std::string_view name;
    double vertical;
    double horizontal;
    bool asksCenter;  // the middle presets ask whether to center by the page width
};
inline constexpr std::array<PositionPreset, 6> kPositionPresets = {{
    {"Bottom Left", 10, 20, false},
    {"Bottom Right", 10, 560, false},
    {"Bottom Middle", 10, 280, true},
    {"Top Left", 780, 20, false},
    {"Top Right", 780, 560, false},
    {"Top Middle", 780, 280, true},
}};
inline constexpr std::string_view kCenterQuestion = "Do you want to always center by page width ?";
inline constexpr std::string_view kCenterCaption = "Center Text";
inline constexpr std::string_view kCenterNote = "The Align Text checkbox is now set to Center also";

// Sets the preset's name and its vertical and horizontal values; the measure-from boxes keep theirs.
void applyPositionPreset(PositionSet& set, const PositionPreset& preset);
// The answer Yes to the center question: horizontal -1, centered, measured from the left.
void centerByPageWidth(PositionSet& set);

enum class MeasureBox { FromLeft, FromRight, FromBottom, FromTop };
// Ticks or unticks a box and gives its partner the opposite state. Returns the note to show when the
// box is now ticked, or nothing.
std::optional<std::string_view> setMeasureFrom(PositionSet& set, MeasureBox box, bool ticked);

enum class AlignBox { Left, Right, Center };
// Ticking one align box clears the other two; unticking leaves all three clear.
void setAlign(PositionSet& set, AlignBox box, bool ticked);

// The rows of the main window that a process type shows.
struct ProcessLayout {
    std::string textLabel = "Text:";
    std::string linkLabel = "Link:";
    bool textBox = true;
    bool textLabelShown = true;
    bool linkBox = true;
    bool linkLabelShown = true;
    bool previewLabel = true;
    bool reportField = false;
    bool textListField = false;
    bool textLinksField = false;
    bool oldLinkField = false;
    bool browse = false;
    bool view = false;
};
ProcessLayout processLayout(std::string_view processType);

// The preview of the stamp text for a process type: the expanded text, a note for the list modes, or
// nothing for the modes that take no text.
std::string previewFor(std::string_view processType, const std::string& expanded);

// Fixed items of the drop-down lists, in order.
const std::vector<std::string>& processTypeItems();
const std::vector<std::string>& stampTextItems();
const std::vector<std::string>& linkItems();
const std::vector<std::string>& linkTypeItems();
const std::vector<std::string>& linkStyleItems();
const std::vector<std::string>& linkActionItems();
const std::vector<std::string>& linkThicknessItems();
const std::vector<std::string>& linkLineStyleItems();
// The stamp font names, sorted.
std::vector<std::string> fontNameItems();

}  // namespace quillon::model
