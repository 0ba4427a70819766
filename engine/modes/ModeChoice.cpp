#include "engine/modes/ProcessingMode.h"
#include "engine/modes/RemoveLinksMode.h"
#include "engine/modes/StampMode.h"

namespace quillon {

std::vector<std::unique_ptr<ProcessingMode>> chooseModes(const JobSettings& settings) {
    std::vector<std::unique_ptr<ProcessingMode>> modes;
    if (settings.add) modes.push_back(std::make_unique<StampMode>(settings));
    if (settings.remove) modes.push_back(std::make_unique<RemoveLinksMode>(settings));
    return modes;
}

}  // namespace quillon
