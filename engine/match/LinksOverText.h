#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/text/CharRecord.h"
#include "engine/write/ExistingLinks.h"
#include "engine/write/StampSettings.h"

namespace quillon {

// A link covers a place in the text when its rectangle, normalised and grown by this margin on every
// side, holds the place's box, on the same page.
inline constexpr float kCoverMargin = 5;
bool linkCovers(const ExistingLink& link, const MatchRecord& place);

// The annotation numbers of the links that cover an occurrence of `text` (each line piece of it),
// once per covered piece, in the order of the occurrences and then of the links.
std::vector<int32_t> linksOverText(const std::vector<CharRecord>& records, std::string_view text,
                                   const std::vector<ExistingLink>& links);

// The annotation numbers of the links that cover a place, once per covered place, in the order of
// the places and then of the links.
std::vector<int32_t> linksCovering(const std::vector<MatchRecord>& places,
                                   const std::vector<ExistingLink>& links);

}  // namespace quillon
