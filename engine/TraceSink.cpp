/*
 * Keeps one process-wide trace destination, chosen from QUILLON_TRACE when the sink is first used,
 * and passes each text to an installed writer or else to the chosen standard stream.
 */
#include "engine/TraceSink.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quillon {

namespace {

TraceTarget targetFromEnvironment() {
    const char* value = std::getenv("QUILLON_TRACE");
    std::string_view name = value == nullptr ? "" : value;
    // The match is exact: unset, "stdout" or any other value gives standard output.
    if (name == "stderr") return TraceTarget::StandardError;
    if (name == "off") return TraceTarget::Silent;
    return TraceTarget::StandardOutput;
}

}  // namespace

TraceSink& TraceSink::instance() {
    static TraceSink sink;
    return sink;
}

TraceSink::TraceSink() : target_(targetFromEnvironment()) {}

void TraceSink::write(std::string_view text) {
    // An installed writer gets the text even when the target is Silent.
    if (writer_) {
        writer_(text);
        return;
    }
    if (target_ == TraceTarget::Silent) return;
    std::FILE* stream = target_ == TraceTarget::StandardError ? stderr : stdout;
    std::fwrite(text.data(), 1, text.size(), stream);
}

void TraceSink::setTarget(TraceTarget target) {
    target_ = target;
}

void TraceSink::setWriter(Writer writer) {
    writer_ = std::move(writer);
}

void trace(std::string_view text) {
    TraceSink::instance().write(text);
}

void setTraceTarget(TraceTarget target) {
    TraceSink::instance().setTarget(target);
}

}  // namespace quillon
