#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/pdf/PdfObject.h"
#include "engine/pdf/PdfStream.h"

namespace quillon {

// Lexer and parser of PDF syntax over one stream, or over the content streams of a page read as
// one (joined with nothing between them; a token never spans two streams). The parser looks two
// tokens ahead (`current` and `next`).
class CPdfParser {
  public:
    // Over one stream; reads the two look-ahead tokens at once.
    CPdfParser(CXrefTable* table, std::shared_ptr<CPdfStream> stream);
    // Over page contents: a stream, or an array whose stream elements are read in order. Reads
    // nothing ahead, so the first two nextObject calls return kind none.
    //
    // Content syntax differs from object syntax in two ways, both handled by the lexer here:
    // strings keep their zero bytes (two-byte character codes hold them), and the keyword ID of an
    // inline image is followed by the image's raw data, which is skipped up to and including its EI
    // (an "EI" after a whitespace byte and before whitespace, a delimiter or the end), so the data
    // never reads as tokens. The ID token itself is still returned.
    CPdfParser(CXrefTable* table, const CPdfObject& contents);

    int nextChar() { return ahead_ < aheadEnd_ ? *ahead_++ : nextCharSlow(); }
    int peekChar() { return ahead_ < aheadEnd_ ? *ahead_ : peekCharSlow(); }
    CPdfObject nextToken();
    void shift();
    CPdfObject nextObject();
    void skipLine();

    const CPdfObject& current() const { return current_; }
    const CPdfObject& next() const { return next_; }

  private:
    int nextCharSlow();
    int peekCharSlow();
    bool readAhead();
    CPdfObject parseObject(int depth);
    CPdfObject parseArray(int depth);
    CPdfObject parseDict(int depth);
    CPdfObject buildStream(const CPdfObject& dict);
    CPdfObject lexLiteralString();
    CPdfObject lexHexString();
    CPdfObject lexNumber(int first);
    CPdfObject lexName();
    CPdfObject lexKeyword(int first);
    void skipInlineImageData();
    CPdfStream* currentStream() { return index_ < streams_.size() ? streams_[index_].get() : nullptr; }

    CXrefTable* table_;
    CPdfObject current_;
    CPdfObject next_;
    std::vector<std::shared_ptr<CPdfStream>> streams_;
    size_t index_ = 0;
    bool content_ = false;  // reading page or form contents (see the contents constructor)
    std::string buffer_;    // token bytes, reused between tokens
    // Bytes read ahead of the lexer, which takes them without a call per byte: in place where the
    // stream hands them out so, else (contents only) copied into the block. Reading ahead is safe:
    // a parser's streams are read by nobody else (a stream dictionary's data is found from the
    // position before what was read ahead).
    std::unique_ptr<uint8_t[]> block_;  // kContentBlock bytes, allocated on first use
    const uint8_t* ahead_ = nullptr;
    const uint8_t* aheadEnd_ = nullptr;
};

}  // namespace quillon
