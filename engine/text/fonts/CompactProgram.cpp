#include "engine/text/fonts/FontProgram.h"

namespace quillon {

std::optional<FontProgramInfo> readCompactProgram(std::string_view program) {
    (void)program;
    return std::nullopt;
}

}  // namespace quillon
