#pragma once

#include <functional>
#include <string>

namespace quillon {

// The small token reader of character maps: bytes come from a callback (the next byte, or -1 at the
// end), with one byte of look-ahead. Tokens are stored in a caller's buffer of fixed capacity; bytes
// beyond it are consumed but not stored.
class CMapTokenReader {
  public:
    using ByteSource = std::function<int()>;

    explicit CMapTokenReader(ByteSource source) : source_(std::move(source)) {}

    // Fills `buffer` (capacity bytes, one of them kept for the terminating zero) and sets `length`.
    // False at the end of input (an empty text is stored then).
    bool nextToken(char* buffer, size_t capacity, size_t& length);

  private:
    int get();
    int peek();

    ByteSource source_;
    int lookahead_ = -2;  // -2: nothing looked at yet
};

}  // namespace quillon
