#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/pdf/PartialRead.h"
#include "engine/pdf/PdfObject.h"
#include "engine/pdf/PdfStream.h"

namespace quillon {

// Lexer and parser of PDF syntax over one stream, or over the content streams of a page read as
// one (joined with nothing between them; a token never spans two streams). The parser looks two
// tokens ahead (`current` and `next`), kept as lexed: a value is built only for what is returned.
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

    // A token as the lexer reads it; the bytes of a string, name or keyword are kept beside it
    // (strings of contents keep every byte; any other text ends at its first zero byte, as values do).
    struct Token {
        PdfKind kind = PdfKind::None;  // bool, int, real, string, name, null, cmd, error or eof
        bool boolean = false;
        int64_t integer = 0;
        double real = 0;
    };

    // What nextItem reads: an operand or an operator of page contents. Plain tokens (numbers,
    // strings, names, keywords, ...), nearly every token of a page, are handed over as lexed, in
    // `kind`, `number` (int and real; `integer` holds an int whole) and `text` (string, name or
    // keyword bytes); arrays, dictionaries and references are built as values, in `value`.
    struct Item {
        PdfKind kind = PdfKind::None;
        int64_t integer = 0;
        double number = 0;
        std::string text;
        CPdfObject value;
    };

    int nextChar() { return ahead_ < aheadEnd_ ? *ahead_++ : nextCharSlow(); }
    int peekChar() { return ahead_ < aheadEnd_ ? *ahead_ : peekCharSlow(); }
    void shift();
    CPdfObject nextObject();
    // The next object as nextObject reads it, but of a dictionary only the entries that `filter`
    // asks for are built. The values left out are read past by the same rules (nesting limit,
    // references, what ends them), so every entry that is built, and all that follows, reads the
    // same as in a whole read. A page-tree walk reads a few entries of thousands of dictionaries.
    // Throws WholeObjectNeeded where a dictionary is followed by stream data: this read resolves
    // nothing and reads no other object.
    CPdfObject nextObjectPartly(const EntryFilter& filter);
    // The next object as nextObject reads it, into `item` (whose text storage is reused); false at
    // the end. Kind none is never returned: the contents parser's empty look-ahead is passed over.
    bool nextItem(Item& item);
    void skipLine();

    CPdfObject current() const { return valueOf(token(), text()); }
    CPdfObject next() const { return valueOf(tokenAhead(), textAhead()); }

  private:
    Token lexToken(std::string& text);
    CPdfObject valueOf(const Token& token, const std::string& text) const;
    // The two look-ahead tokens and their texts, in two slots that trade places on every shift.
    const Token& token() const { return tokens_[at_]; }
    const Token& tokenAhead() const { return tokens_[at_ ^ 1]; }
    const std::string& text() const { return texts_[at_]; }
    const std::string& textAhead() const { return texts_[at_ ^ 1]; }
    bool currentIs(std::string_view cmd) const { return token().kind == PdfKind::Cmd && text() == cmd; }
    bool nextIs(std::string_view cmd) const {
        return tokenAhead().kind == PdfKind::Cmd && textAhead() == cmd;
    }
    // After an integer n: whether the current and next tokens are "g R", which make it a reference.
    bool startsReference() const { return token().kind == PdfKind::Int && nextIs("R"); }
    // The reference "n g R", its "g R" consumed.
    CPdfObject takeReference(int64_t n);
    int nextCharSlow();
    int peekCharSlow();
    bool readAhead();
    CPdfObject parseObject(int depth);
    CPdfObject parseArray(int depth);
    template <typename Value>
    bool readEntries(Value value);
    CPdfObject parseDict(int depth);
    CPdfObject parseDictPartly(const EntryFilter& filter);
    // Reads past what parseObject, parseArray and parseDict would read, building nothing.
    void skipObject(int depth);
    void skipArray(int depth);
    void skipDict(int depth);
    // At a dictionary's ">>": stream data following it, which a partial read does not take.
    void refuseStreamData() const {
        if (partial_ && nextIs("stream")) throw WholeObjectNeeded();
    }
    CPdfObject buildStream(const CPdfObject& dict);
    Token lexLiteralString(std::string& text);
    Token lexHexString(std::string& text);
    Token lexNumber(int first, std::string& text);
    Token lexName(std::string& text);
    Token lexKeyword(int first, std::string& text);
    void skipInlineImageData();
    CPdfStream* currentStream() { return index_ < streams_.size() ? streams_[index_].get() : nullptr; }

    CXrefTable* table_;
    Token tokens_[2];
    std::string texts_[2];
    size_t at_ = 0;  // the slot of the current token
    std::vector<std::shared_ptr<CPdfStream>> streams_;
    size_t index_ = 0;
    bool content_ = false;  // reading page or form contents (see the contents constructor)
    bool partial_ = false;  // in nextObjectPartly
    // Bytes read ahead of the lexer, which takes them without a call per byte: in place where the
    // stream hands them out so, else (contents only) copied into the block. Reading ahead is safe:
    // a parser's streams are read by nobody else (a stream dictionary's data is found from the
    // position before what was read ahead).
    std::unique_ptr<uint8_t[]> block_;  // kContentBlock bytes, allocated on first use
    const uint8_t* ahead_ = nullptr;
    const uint8_t* aheadEnd_ = nullptr;
};

}  // namespace quillon
