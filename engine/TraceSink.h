#pragma once

#include <functional>
#include <string_view>

// The one place the engine's trace lines go ("Input file: '...'", "Processing", warnings). They are
// informational; nothing reads them back. By default they go to standard output; the environment
// variable QUILLON_TRACE ("stdout", "stderr" or "off") sets the start target of each module, so a
// client can choose it for an engine it loads as a module too.
namespace quillon {

enum class TraceTarget { StandardOutput, StandardError, Silent };

class TraceSink {
  public:
    using Writer = std::function<void(std::string_view)>;

    static TraceSink& instance();

    void write(std::string_view text);
    void setTarget(TraceTarget target);
    // Sends every line to `writer` instead of the target until it is set back to an empty writer.
    void setWriter(Writer writer);

  private:
    TraceSink();

    TraceTarget target_;
    Writer writer_;
};

// Writes `text` as given (lines carry their own line breaks).
void trace(std::string_view text);
void setTraceTarget(TraceTarget target);

}  // namespace quillon
