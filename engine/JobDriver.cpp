/*
 * Runs one job and turns every exception into a false result with a fixed text in
 * settings.message. A failure while building the job gives the unexpected-exception text; a
 * failure inside process gives the document-error text.
 */
#include "engine/JobDriver.h"

#include <exception>
#include <memory>

#include "engine/LinkJob.h"

namespace quillon {

namespace {
constexpr const char* kDocumentError = "Document error\n";
constexpr const char* kUnexpected = "Unexpected exception";
}  // namespace

bool runJob(JobSettings& settings, const std::string& input, const std::string& output) {
    settings.message.clear();
    std::unique_ptr<LinkJob> job;
    try {
        job = std::make_unique<LinkJob>(settings, input, output);
    } catch (...) {
        settings.message = kUnexpected;
        return false;
    }
    try {
        job->process();
    } catch (...) {
        // The job's destructor closes the input and removes the unfinished output.
        settings.message = kDocumentError;
        return false;
    }
    return true;
}

}  // namespace quillon
