#pragma once

#include <string>

#include "engine/JobSettings.h"

namespace quillon {

// Runs one job: turns `input` into `output` as `settings` ask. False on failure, with the text to
// hand back in settings.message.
bool runJob(JobSettings& settings, const std::string& input, const std::string& output);

}  // namespace quillon
