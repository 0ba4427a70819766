/*
 * Holds the default construction of the settings and the even-page defaults. Also holds the
 * partial reset that each setup-file load applies before it reads any keys.
 */
#include "frontend/model/SetupSettings.h"

#include "frontend/model/Paths.h"

namespace quillon::model {

PositionSet PositionSet::evenPageDefaults() {
    PositionSet even;
    even.preset = "Bottom Right";
    // Only the preset, the horizontal offset and the left/right choice differ from a plain
    // PositionSet; vertical stays 10, measured from the bottom.
    even.horizontal = 80;
    even.fromLeft = false;
    even.fromRight = true;
    return even;
}

void PositionSet::resetForLoad() {
    fromLeft = true;
    fromRight = false;
    fromBottom = true;
    fromTop = false;
    alignLeft = alignRight = alignCenter = false;
}

SetupSettings::SetupSettings()
    : reportFile(inHome("report.txt")),
      textListFile(inHome("textlist.txt")),
      textLinksFile(inHome("textlinks.txt")) {}

void SetupSettings::storeCurrentPositions() {
    (applyToAll ? allOdd : even) = current;
}

void SetupSettings::resetForLoad() {
    degrees = 0;
    for (PositionSet* set : {&current, &allOdd, &even})
        set->resetForLoad();
    forcePortrait = false;
    opacity = 100;
    textCmyk = linkCmyk = false;
    // applyToEven is not reset here and keeps its value from before the load.
    applyToAll = true;
}

}  // namespace quillon::model
