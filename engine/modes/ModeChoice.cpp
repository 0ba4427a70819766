/*
 * Builds a job's list of modes from its flags. Each flag that is set adds one mode, so several
 * modes may be combined.
 */
#include "engine/modes/ChangeLinksMode.h"
#include "engine/modes/CreateLinksMode.h"
#include "engine/modes/ProcessingMode.h"
#include "engine/modes/RemoveLinksMode.h"
#include "engine/modes/ReportMode.h"
#include "engine/modes/StampMode.h"

namespace quillon {

std::vector<std::unique_ptr<ProcessingMode>> chooseModes(const JobSettings& settings) {
    std::vector<std::unique_ptr<ProcessingMode>> modes;
    // The push order fixes the order in which a page is offered to the modes, and the first mode
    // writes each page. Reordering these lines changes whose output a page gets.
    if (settings.add) modes.push_back(std::make_unique<StampMode>(settings));
    if (settings.remove) modes.push_back(std::make_unique<RemoveLinksMode>(settings));
    if (settings.create) modes.push_back(std::make_unique<CreateLinksMode>(settings));
    // `change` and `changepart` make two `ChangeLinksMode` instances of different kinds, and both
    // may be set at once.
    if (settings.change)
        modes.push_back(std::make_unique<ChangeLinksMode>(settings, ChangeLinksMode::Kind::WholeTarget));
    if (settings.changepart)
        modes.push_back(std::make_unique<ChangeLinksMode>(settings, ChangeLinksMode::Kind::TargetPart));
    if (settings.report) modes.push_back(std::make_unique<ReportMode>());
    return modes;
}

}  // namespace quillon
