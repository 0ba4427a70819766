#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontend/model/SetupSettings.h"

// Setup files (".qsf"): one line per setting, "KEY;value" or a flag's key alone. Keys are compared
// exactly; unknown lines are ignored and the later of two lines with one key wins. Texts end at the
// first ";". Numbers are read leniently (leading blanks, sign, digits, then anything); a number key
// with no value leaves its field as it was.
namespace quillon::model {

struct SetupLoad {
    bool opened = false;
    // The batch list's output folder, when the file has an OUTFOLDER line.
    std::optional<std::string> outputFolder;
};

// Resets the fields that every load resets, then applies the file's lines. A file that cannot be
// opened leaves the reset in place (opened is false). INFILE and OUTFILE are applied only when
// `forced` or when the settings' input (output) name is empty.
SetupLoad loadSetupFile(const std::string& path, SetupSettings& settings, bool forced);
// The same for lines already read (no reset).
SetupLoad applySetupLines(const std::vector<std::string>& lines, SetupSettings& settings, bool forced);

// The lines of a setup file, in the writer's key order; OUTFOLDER only when `outputFolder` is given.
std::vector<std::string> setupFileLines(const SetupSettings& settings,
                                        const std::optional<std::string>& outputFolder);
// Writes them (UTF-8, CRLF). False when the file cannot be created.
bool saveSetupFile(const std::string& path, const SetupSettings& settings,
                   const std::optional<std::string>& outputFolder);

// Numbers as setup files write them: whole numbers plainly, reals with six significant digits.
std::string formatReal(double value);
// Lenient conversions: leading blanks, optional sign, digits; 0 when there are none.
std::int32_t leadingWhole(std::string_view text);
double leadingReal(std::string_view text);

}  // namespace quillon::model
