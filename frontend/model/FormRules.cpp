/*
 * Applies the main window's rules to a PositionSet and to the rows shown, without touching
 * widgets, and supplies the fixed drop-down items. The measure-from boxes work in pairs and the
 * align boxes as one group, so every setter writes all members of its group. processLayout and
 * previewFor choose their case by comparing the exact item text from processTypeItems. Renaming an
 * item there therefore changes which branch it takes.
 */
#include "frontend/model/FormRules.h"

#include <algorithm>

#include "frontend/model/FontNames.h"

namespace quillon::model {

// Only the name and the two coordinates change; the align and measure-from members keep their
// values.
void applyPositionPreset(PositionSet& set, const PositionPreset& preset) {
    set.preset = preset.name;
    set.vertical = preset.vertical;
    set.horizontal = preset.horizontal;
}

void centerByPageWidth(PositionSet& set) {
    // -1 is the horizontal value stored for centering by page width. Ticking the center box clears
    // left and right, and measuring switches to the left edge.
    set.horizontal = -1;
    setAlign(set, AlignBox::Center, true);
    set.fromLeft = true;
    set.fromRight = false;
}

// Each box has a partner, left with right and bottom with top. Unticking FromLeft ticks FromRight
// and returns nothing, because a note is given only for the box being ticked.
std::optional<std::string_view> setMeasureFrom(PositionSet& set, MeasureBox box, bool ticked) {
    switch (box) {
        case MeasureBox::FromLeft:
            set.fromLeft = ticked;
            set.fromRight = !ticked;
            if (ticked) return "Note: all from left positions will be from the left hand page margin.";
            break;
        case MeasureBox::FromRight:
            set.fromRight = ticked;
            set.fromLeft = !ticked;
            if (ticked)
                return "Note: all from left positions will be negative from the right hand page margin\r\n"
                       "e.g. entering 80 would mean 80 pixels from the right hand page margin.";
            break;
        case MeasureBox::FromBottom:
            set.fromBottom = ticked;
            set.fromTop = !ticked;
            if (ticked) return "Note: all bottom positions will be from the bottom page margin.";
            break;
        case MeasureBox::FromTop:
            set.fromTop = ticked;
            set.fromBottom = !ticked;
            if (ticked)
                return "Note: all from bottom positions will be negative from the top page margin\r\n"
                       "e.g. entering 80 would mean 80 pixels from the top page margin.";
            break;
    }
    return std::nullopt;
}

// Each flag is true only for the named box when it is ticked, so unticking Center leaves all three
// clear.
void setAlign(PositionSet& set, AlignBox box, bool ticked) {
    set.alignLeft = ticked && box == AlignBox::Left;
    set.alignRight = ticked && box == AlignBox::Right;
    set.alignCenter = ticked && box == AlignBox::Center;
}

// Types not named here, such as "Add new text with link" or "Change link on existing text", keep
// the default layout: text and link rows with the preview shown.
ProcessLayout processLayout(std::string_view type) {
    ProcessLayout l;
    if (type == "Match text from text file list and add link") {
        l.textLabel = "Text File:";
        l.textBox = false;
        l.textListField = l.browse = true;
    } else if (type == "Report all links") {
        l.textLabel = "Report:";
        l.textBox = l.linkBox = l.linkLabelShown = l.previewLabel = false;
        l.reportField = l.browse = l.view = true;
    } else if (type == "Change link or part of to new part of link") {
        l.textLabel = "Link:";
        l.linkLabel = "New Link:";
        l.textBox = l.previewLabel = false;
        l.oldLinkField = true;
    } else if (type == "Match text and add link from text+link file list") {
        l.textLabel = "Text+Links File:";
        l.textBox = l.linkBox = l.linkLabelShown = false;
        l.textLinksField = l.browse = true;
    } else if (type == "Remove all links" || type == "Create all links") {
        l.textBox = l.textLabelShown = l.linkBox = l.linkLabelShown = l.previewLabel = false;
    }
    return l;
}

// "Change link on existing text" and the plain add and match modes fall through to the expanded
// text.
std::string previewFor(std::string_view type, const std::string& expanded) {
    if (type == "Match text from text file list and add link") return "<use text in file>";
    if (type == "Match text and add link from text+link file list") return "<use text & link in file>";
    if (type == "Create all links" || type == "Remove all links" || type == "Report all links" ||
        type == "Change link or part of to new part of link")
        return "";
    return expanded;
}

const std::vector<std::string>& processTypeItems() {
    static const std::vector<std::string> items = {"Add new text with link",
                                                   "Match text and add link",
                                                   "Match text from text file list and add link",
                                                   "Match text and add link from text+link file list",
                                                   "Create all links",
                                                   "Change link on existing text",
                                                   "Change link or part of to new part of link",
                                                   "Remove all links",
                                                   "Report all links"};
    return items;
}

const std::vector<std::string>& stampTextItems() {
    static const std::vector<std::string> items = {
        "click here",
        "[FILETITLE]",
        "[FILETITLEEXT]",
        "[FILENAME]",
        "[FOLDERPATH]",
        "[TOPFOLDERPATH]",
        "[DD]-[MM]-[YY]",
        "[DD]-[MM]-[YYYY] [hh]:[mm]:[ss][AMPM]",
        "[MM]-[DD]-[YY]",
        "[MM]-[DD]-[YYYY]",
        "[D]-[M]-[YYYY]",
        "[M]-[D]-[YYYY]",
        "[D][DEX] [MN], [YYYY]",
        "[DN] [D], [AMN] [YYYY]",
        "[DD] [ADN] [MN], [YYYY]",
        "Monday Week No: [WYM]",
        "Sunday Week No: [WYS]",
        "Week Day: [WD]",
        "[VAR(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,x,y,z)]",
        "[VAR(a,b,c)]",
        "[VAR(a,a,b,b)]",
        "[VAR(a,b,a,b)]",
        "[VAR(BILL,STATEMENT)]",
        "File Created: [CREATEDTIME], File Modified: [MODIFIEDTIME]",
    };
    return items;
}

// Built once on first use: the two sample links, then every stamp item except the first, "click
// here".
const std::vector<std::string>& linkItems() {
    static const std::vector<std::string> items = [] {
        std::vector<std::string> l = {"https://www.example.com/", "mailto:info@example.com"};
        // stampTextItems holds a function-local static that is initialised on its first call, so
        // it is ready here whatever the call order.
        l.insert(l.end(), stampTextItems().begin() + 1, stampTextItems().end());
        return l;
    }();
    return items;
}

const std::vector<std::string>& linkTypeItems() {
    static const std::vector<std::string> items = {"Invisible Rectangle", "Visible Rectangle"};
    return items;
}
const std::vector<std::string>& linkStyleItems() {
    static const std::vector<std::string> items = {"Invert", "None", "Outline", "Insert"};
    return items;
}
const std::vector<std::string>& linkActionItems() {
    static const std::vector<std::string> items = {"Open a web page", "Open a file"};
    return items;
}
const std::vector<std::string>& linkThicknessItems() {
    static const std::vector<std::string> items = {"Thin", "Medium", "Thick"};
    return items;
}
const std::vector<std::string>& linkLineStyleItems() {
    static const std::vector<std::string> items = {"Solid", "Dashed", "Underline"};
    return items;
}

// Returns a new vector on each call, sorted by byte value, so capitalised names come before
// lower-case ones.
std::vector<std::string> fontNameItems() {
    std::vector<std::string> names(kStampFontNames.begin(), kStampFontNames.end());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace quillon::model
