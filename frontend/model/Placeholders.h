#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>

// Bracketed placeholders of stamp texts, filled from the input file's name and times and the clock:
// [FILENAME], [FILETITLE], [FILETITLEEXT], [FOLDERPATH], [TOPFOLDERPATH], the date and time parts
// ([DD], [MM], [YY], [YYYY], [D], [M], [hh], [mm], [ss], [DW], [DY], [DN], [ADN], [MN], [AMN],
// [AMPM], [ampm], [WYS], [WYM], [WD], [DEX]) and the file's [CREATEDTIME] and [MODIFIEDTIME].
// Names are matched case-sensitively; day and month names are English.
namespace quillon::model {

// The local date and time, read once per expansion.
using Clock = std::function<std::tm()>;
std::tm localNow();

// `text` with every placeholder replaced; a text without "[" is returned as it is and the clock is
// not read.
std::string expandPlaceholders(std::string_view text, std::string_view inputName,
                               const Clock& clock = localNow);

}  // namespace quillon::model
