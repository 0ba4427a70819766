#include "engine/pdf/PdfParser.h"

#include <charconv>
#include <cstring>
#include <limits>

#include "engine/pdf/CharClass.h"
#include "engine/pdf/PdfArray.h"
#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/PdfLimits.h"
#include "engine/pdf/StreamFilters.h"

namespace quillon {

namespace {

// How much of a content stream is read ahead at a time.
constexpr size_t kContentBlock = 16384;

bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

// `value` followed by one more decimal digit, saturated at the 64-bit maximum (which further digits
// keep).
int64_t withDigit(int64_t value, int digit) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    return value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
}

// Integer text as the C library reads it (an optional minus, then digits; a lone minus is 0),
// saturated to the 64-bit range instead of overflowing, so offsets beyond 4 GiB stay whole.
int64_t integerFromText(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        value = withDigit(value, text[i] - '0');
    return negative ? -value : value;
}

// Decimal text read up to the first byte that cannot continue it ("1.2.3" is 1.2), independent of
// the process locale.
double realFromText(const std::string& text) {
    double value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    bool negative = first != last && *first == '-';
    if (negative) ++first;
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (ec != std::errc() || end == first) value = 0;
    return negative ? -value : value;
}

CPdfParser::Token tokenOf(PdfKind kind) {
    CPdfParser::Token token;
    token.kind = kind;
    return token;
}

CPdfParser::Token delimiterToken(std::string& text, const char* delimiter) {
    text.assign(delimiter);
    return tokenOf(PdfKind::Cmd);
}

// Text other than a shown string ends at its first zero byte.
void cutAtZero(std::string& text) {
    if (const void* zero = std::memchr(text.data(), 0, text.size()))
        text.resize(static_cast<size_t>(static_cast<const char*>(zero) - text.data()));
}

}  // namespace

CPdfParser::CPdfParser(CXrefTable* table, std::shared_ptr<CPdfStream> stream) : table_(table) {
    if (stream) streams_.push_back(std::move(stream));
    shift();
    shift();
}

CPdfParser::CPdfParser(CXrefTable* table, const CPdfObject& contents) : table_(table), content_(true) {
    CPdfObject resolved = contents.resolve(table);
    if (resolved.isStream()) {
        streams_.push_back(resolved.getStream());
    } else if (resolved.isArray()) {
        const CPdfArray& parts = *resolved.getArray();
        for (size_t i = 0; i < parts.size(); ++i) {
            CPdfObject part = parts.at(i);
            if (part.isStream()) streams_.push_back(part.getStream());
        }
    }
}

// The next bytes of the current stream, in place where the stream can hand them out so, else (page
// contents only) copied into the block; false at its end, or when neither way is open (the caller
// then reads a byte at a time).
bool CPdfParser::readAhead() {
    CPdfStream* s = currentStream();
    if (!s) return false;
    if (std::string_view bytes; s->readInPlace(kContentBlock, bytes)) {
        ahead_ = reinterpret_cast<const uint8_t*>(bytes.data());
        aheadEnd_ = ahead_ + bytes.size();
        return !bytes.empty();
    }
    if (!content_) return false;
    if (!block_) block_.reset(new uint8_t[kContentBlock]);  // not cleared: only what is read counts
    const size_t got = s->read(reinterpret_cast<char*>(block_.get()), kContentBlock);
    ahead_ = block_.get();
    aheadEnd_ = ahead_ + got;
    return got > 0;
}

// The streams of page contents run on into each other for nextChar; peekChar sees the end of each.
int CPdfParser::nextCharSlow() {
    while (index_ < streams_.size()) {
        if (readAhead()) return *ahead_++;
        if (!content_) {
            // A stream that hands out nothing in place is read a byte at a time.
            if (int c = streams_[index_]->getChar(); c >= 0) return c;
        }
        if (index_ + 1 >= streams_.size()) return -1;
        ++index_;
    }
    return -1;
}

int CPdfParser::peekCharSlow() {
    if (readAhead()) return *ahead_;
    if (content_) return -1;
    CPdfStream* s = currentStream();
    return s ? s->peekChar() : -1;
}

void CPdfParser::skipLine() {
    for (;;) {
        int c = nextChar();
        if (c < 0 || c == '\n') return;
        if (c == '\r') {
            if (peekChar() == '\n') nextChar();
            return;
        }
    }
}

CPdfObject CPdfParser::valueOf(const Token& token, const std::string& text) const {
    switch (token.kind) {
        case PdfKind::Bool:
            return CPdfObject::makeBool(token.boolean);
        case PdfKind::Int:
            return CPdfObject::makeInt(token.integer);
        case PdfKind::Real:
            return CPdfObject::makeReal(token.real);
        case PdfKind::String:
            return content_ ? CPdfObject::makeByteString(text) : CPdfObject::makeString(text);
        case PdfKind::Name:
            return CPdfObject::makeName(text);
        case PdfKind::Null:
            return CPdfObject::makeNull();
        case PdfKind::Cmd:
            return CPdfObject::makeCmd(text);
        case PdfKind::Eof:
            return CPdfObject::makeEof();
        case PdfKind::None:
            return CPdfObject();
        default:
            return CPdfObject::makeError();
    }
}

CPdfParser::Token CPdfParser::lexToken(std::string& text) {
    int c;
    for (;;) {
        c = nextChar();
        if (c < 0) return tokenOf(PdfKind::Eof);
        if (isPdfWhitespace(c)) continue;
        if (c == '%') {
            do
                c = nextChar();
            while (c >= 0 && c != '\r' && c != '\n');
            continue;
        }
        break;
    }
    switch (c) {
        case '(':
            return lexLiteralString(text);
        case '/':
            return lexName(text);
        case '<':
            if (peekChar() == '<') {
                nextChar();
                return delimiterToken(text, "<<");
            }
            return lexHexString(text);
        case '>':
            if (peekChar() == '>') {
                nextChar();
                return delimiterToken(text, ">>");
            }
            return tokenOf(PdfKind::Error);
        case ')':
        case '{':
        case '}':
            return tokenOf(PdfKind::Error);
        case '[':
            return delimiterToken(text, "[");
        case ']':
            return delimiterToken(text, "]");
        default:
            break;
    }
    if (c == '-' || c == '.' || isDigit(c)) return lexNumber(c, text);
    return lexKeyword(c, text);
}

CPdfParser::Token CPdfParser::lexLiteralString(std::string& text) {
    text.clear();
    int depth = 1;
    for (;;) {
        // Bytes that need no thought are taken from the block in one piece, up to the first
        // parenthesis or backslash (each looked for with memchr, each search shorter than the last).
        if (ahead_ < aheadEnd_) {
            const uint8_t* plain = aheadEnd_;
            for (const int special : {')', '(', '\\'})
                if (const void* at = std::memchr(ahead_, special, static_cast<size_t>(plain - ahead_)))
                    plain = static_cast<const uint8_t*>(at);
            text.append(reinterpret_cast<const char*>(ahead_), static_cast<size_t>(plain - ahead_));
            ahead_ = plain;
        }
        int c = nextChar();
        if (c < 0) break;
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0) break;
        } else if (c == '\\') {
            c = nextChar();
            if (c < 0) break;
            switch (c) {
                case 'n':
                    c = '\n';
                    break;
                case 'r':
                    c = '\r';
                    break;
                case 't':
                    c = '\t';
                    break;
                case 'b':
                    c = '\b';
                    break;
                case 'f':
                    c = '\f';
                    break;
                case '\n':
                    continue;  // line continuation
                case '\r':
                    if (peekChar() == '\n') nextChar();
                    continue;
                default:
                    if (c >= '0' && c <= '7') {
                        int value = c - '0';
                        for (int k = 0; k < 2 && peekChar() >= '0' && peekChar() <= '7'; ++k)
                            value = value * 8 + (nextChar() - '0');
                        c = value & 0xFF;
                    }
                    break;
            }
        }
        text.push_back(static_cast<char>(c));
    }
    if (!content_) cutAtZero(text);
    return tokenOf(PdfKind::String);
}

CPdfParser::Token CPdfParser::lexHexString(std::string& text) {
    text.clear();
    int high = -1;
    for (;;) {
        int c = nextChar();
        if (c < 0 || c == '>') break;
        if (isPdfWhitespace(c)) continue;
        int digit = pdfHexValue(c);
        if (digit < 0) digit = 0;
        if (high < 0) {
            high = digit;
        } else {
            text.push_back(static_cast<char>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0) text.push_back(static_cast<char>(high * 16));
    if (!content_) cutAtZero(text);
    return tokenOf(PdfKind::String);
}

CPdfParser::Token CPdfParser::lexNumber(int first, std::string& text) {
    // An integer that ends inside the bytes read ahead (nearly every number) is read from them at
    // once, as integerFromText reads its text; anything else goes by the text below.
    if (first != '.') {
        const bool negative = first == '-';
        int64_t value = negative ? 0 : first - '0';
        const uint8_t* end = ahead_;
        for (; end < aheadEnd_ && isDigit(*end); ++end)
            value = withDigit(value, *end - '0');
        if (end < aheadEnd_ && *end != '.') {
            ahead_ = end;
            Token token = tokenOf(PdfKind::Int);
            token.integer = negative ? -value : value;
            return token;
        }
    }
    text.assign(1, static_cast<char>(first));
    bool real = first == '.';
    for (;;) {
        int c = peekChar();
        if (isDigit(c)) {
            text.push_back(static_cast<char>(nextChar()));
        } else if (c == '.') {
            real = true;
            text.push_back(static_cast<char>(nextChar()));
        } else {
            break;
        }
    }
    Token token = tokenOf(real ? PdfKind::Real : PdfKind::Int);
    if (real)
        token.real = realFromText(text);
    else
        token.integer = integerFromText(text);
    return token;
}

CPdfParser::Token CPdfParser::lexName(std::string& text) {
    text.clear();
    for (;;) {
        int c = peekChar();
        if (!isPdfRegular(c)) break;
        nextChar();
        if (c == '#') {
            int high = pdfHexValue(peekChar());
            if (high >= 0) {
                nextChar();
                int low = pdfHexValue(nextChar());
                if (low >= 0) text.push_back(static_cast<char>(high * 16 + low));
                continue;
            }
        }
        text.push_back(static_cast<char>(c));
    }
    cutAtZero(text);
    return tokenOf(PdfKind::Name);
}

CPdfParser::Token CPdfParser::lexKeyword(int first, std::string& text) {
    text.assign(1, static_cast<char>(first));
    while (isPdfRegular(peekChar()))
        text.push_back(static_cast<char>(nextChar()));
    // A keyword holds no zero byte: zero is whitespace.
    if (text == "true" || text == "false") {
        Token token = tokenOf(PdfKind::Bool);
        token.boolean = text == "true";
        return token;
    }
    if (text == "null") return tokenOf(PdfKind::Null);
    if (content_ && text == "ID") skipInlineImageData();
    return tokenOf(PdfKind::Cmd);
}

void CPdfParser::skipInlineImageData() {
    // One whitespace byte ends the keyword; the data starts after it.
    if (isPdfWhitespace(peekChar())) nextChar();
    bool afterSpace = true;  // the byte before the one being looked at is whitespace
    for (;;) {
        int c = nextChar();
        if (c < 0) return;
        if (afterSpace && c == 'E') {
            c = nextChar();
            if (c < 0) return;
            if (c == 'I') {
                int after = peekChar();
                if (after < 0 || isPdfWhitespace(after) || isPdfDelimiter(after)) return;
            }
        }
        afterSpace = isPdfWhitespace(c);
    }
}

void CPdfParser::shift() {
    at_ ^= 1;
    tokens_[at_ ^ 1] = lexToken(texts_[at_ ^ 1]);
}

CPdfObject CPdfParser::nextObject() {
    return parseObject(0);
}

CPdfObject CPdfParser::nextObjectPartly(const EntryFilter& filter) {
    partial_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{partial_};  // also when the read gives up
    return currentIs("<<") ? parseDictPartly(filter) : parseObject(0);
}

CPdfObject CPdfParser::takeReference(int64_t n) {
    CPdfObject ref = CPdfObject::makeRef(saturatedInt32(n), saturatedInt32(token().integer));
    shift();
    shift();
    return ref;
}

CPdfObject CPdfParser::parseObject(int depth) {
    if (currentIs("[") || currentIs("<<")) {
        if (depth >= limits::kMaxNesting) {
            shift();
            return CPdfObject::makeError();
        }
        return currentIs("[") ? parseArray(depth + 1) : parseDict(depth + 1);
    }
    if (token().kind == PdfKind::Int) {
        const int64_t number = token().integer;
        shift();
        if (startsReference()) return takeReference(number);
        return CPdfObject::makeInt(number);
    }
    CPdfObject value = valueOf(token(), text());
    shift();
    return value;
}

bool CPdfParser::nextItem(Item& item) {
    for (;;) {
        switch (token().kind) {
            case PdfKind::Eof:
                return false;
            case PdfKind::None:
                shift();
                continue;
            case PdfKind::Int: {
                const int64_t number = token().integer;
                shift();
                if (startsReference()) {
                    item.kind = PdfKind::Ref;
                    item.value = takeReference(number);
                } else {
                    item.kind = PdfKind::Int;
                    item.integer = number;
                    item.number = static_cast<double>(number);
                }
                return true;
            }
            case PdfKind::Cmd:
                if (currentIs("[") || currentIs("<<")) {
                    item.value = parseObject(0);
                    item.kind = item.value.kind();
                    return true;
                }
                break;
            default:
                break;
        }
        item.kind = token().kind;
        item.number = token().real;
        item.text.swap(texts_[at_]);
        shift();
        return true;
    }
}

CPdfObject CPdfParser::parseArray(int depth) {
    shift();
    CPdfObject array = CPdfObject::makeArray(table_);
    while (!currentIs("]") && token().kind != PdfKind::Eof)
        array.getArray()->append(parseObject(depth));
    if (currentIs("]")) shift();
    return array;
}

// The entries of a dictionary, from its "<<" through its ">>" or the end of input; `value(key)`
// reads each value. False when the input ended first.
template <typename Value>
bool CPdfParser::readEntries(Value value) {
    shift();
    for (;;) {
        if (currentIs(">>") || token().kind == PdfKind::Eof) break;
        if (token().kind != PdfKind::Name) {
            shift();
            continue;
        }
        std::string key = text();
        shift();
        if (token().kind == PdfKind::Error) continue;
        // A key with no value before the end of the dictionary is dropped.
        if (currentIs(">>")) break;
        value(key);
    }
    if (token().kind == PdfKind::Eof) return false;
    refuseStreamData();
    return true;
}

CPdfObject CPdfParser::parseDict(int depth) {
    CPdfObject dict = CPdfObject::makeDict(table_);
    if (!readEntries([&](const std::string& key) { dict.getDict()->insert(key, parseObject(depth)); }))
        return dict;
    if (nextIs("stream")) return buildStream(dict);
    shift();
    return dict;
}

// parseDict(1) for a partial read: each value built, reduced to its kind or read past, as the
// filter says.
CPdfObject CPdfParser::parseDictPartly(const EntryFilter& filter) {
    constexpr int depth = 1;
    CPdfObject dict = CPdfObject::makeDict(table_);
    const bool closed = readEntries([&](const std::string& key) {
        switch (filter(key)) {
            case EntryUse::Build:
                dict.getDict()->insert(key, parseObject(depth));
                break;
            case EntryUse::Shape:
                if (currentIs("<<")) {
                    skipObject(depth);
                    dict.getDict()->insert(key, CPdfObject::makeDict(table_));
                } else {
                    dict.getDict()->insert(key, parseObject(depth));
                }
                break;
            case EntryUse::Skip:
                skipObject(depth);
                break;
        }
    });
    if (closed) shift();
    return dict;
}

void CPdfParser::skipObject(int depth) {
    if (currentIs("[") || currentIs("<<")) {
        if (depth >= limits::kMaxNesting) {
            shift();
            return;
        }
        if (currentIs("["))
            skipArray(depth + 1);
        else
            skipDict(depth + 1);
        return;
    }
    if (token().kind == PdfKind::Int) {
        shift();
        if (startsReference()) {
            shift();
            shift();
        }
        return;
    }
    shift();
}

void CPdfParser::skipArray(int depth) {
    shift();
    while (!currentIs("]") && token().kind != PdfKind::Eof)
        skipObject(depth);
    if (currentIs("]")) shift();
}

void CPdfParser::skipDict(int depth) {
    if (readEntries([&](const std::string&) { skipObject(depth); })) shift();
}

CPdfObject CPdfParser::buildStream(const CPdfObject& dict) {
    skipLine();
    CPdfStream* source = currentStream();
    if (!source) return CPdfObject::makeError();
    // Bytes read ahead of the lexer are not yet consumed (contents only; none otherwise).
    const int64_t start = source->tell() - (aheadEnd_ - ahead_);
    CPdfObject length = dict.getDict()->get("Length");
    if (!length.isInt() || length.getInt64() < 0) return CPdfObject::makeError();

    std::shared_ptr<CPdfStream> region = source->subStream(start, length.getInt64(), dict);
    if (!region) return CPdfObject::makeError();
    std::shared_ptr<CPdfStream> filtered = applyStreamFilters(std::move(region), *dict.getDict());

    // A length beyond any file puts the position at the end, without overflowing.
    const int64_t size = length.getInt64();
    source->seek(size > std::numeric_limits<int64_t>::max() - start ? std::numeric_limits<int64_t>::max()
                                                                    : start + size,
                 0);
    ahead_ = aheadEnd_;
    shift();
    shift();
    if (!currentIs("endstream")) throw CPdfException("Missing 'endstream'");
    shift();
    return filtered ? CPdfObject::makeStream(std::move(filtered)) : CPdfObject::makeError();
}

}  // namespace quillon
