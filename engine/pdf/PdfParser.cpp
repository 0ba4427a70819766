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

// Integer text as the C library reads it (an optional minus, then digits; a lone minus is 0),
// saturated to the 64-bit range instead of overflowing, so offsets beyond 4 GiB stay whole.
int64_t integerFromText(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const int digit = text[i] - '0';
        if (value > (kMax - digit) / 10) {
            value = kMax;
            break;
        }
        value = value * 10 + digit;
    }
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

}  // namespace

CPdfParser::CPdfParser(CXrefTable* table, std::shared_ptr<CPdfStream> stream) : table_(table) {
    if (stream) streams_.push_back(std::move(stream));
    current_ = nextToken();
    next_ = nextToken();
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

CPdfObject CPdfParser::nextToken() {
    int c;
    for (;;) {
        c = nextChar();
        if (c < 0) return CPdfObject::makeEof();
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
            return lexLiteralString();
        case '/':
            return lexName();
        case '<':
            if (peekChar() == '<') {
                nextChar();
                return CPdfObject::makeCmd("<<");
            }
            return lexHexString();
        case '>':
            if (peekChar() == '>') {
                nextChar();
                return CPdfObject::makeCmd(">>");
            }
            return CPdfObject::makeError();
        case ')':
        case '{':
        case '}':
            return CPdfObject::makeError();
        case '[':
            return CPdfObject::makeCmd("[");
        case ']':
            return CPdfObject::makeCmd("]");
        default:
            break;
    }
    if (c == '-' || c == '.' || isDigit(c)) return lexNumber(c);
    return lexKeyword(c);
}

CPdfObject CPdfParser::lexLiteralString() {
    buffer_.clear();
    int depth = 1;
    for (;;) {
        // Bytes that need no thought are taken from the block in one piece, up to the first
        // parenthesis or backslash (each looked for with memchr, each search shorter than the last).
        if (ahead_ < aheadEnd_) {
            const uint8_t* plain = aheadEnd_;
            for (const int special : {')', '(', '\\'})
                if (const void* at = std::memchr(ahead_, special, static_cast<size_t>(plain - ahead_)))
                    plain = static_cast<const uint8_t*>(at);
            buffer_.append(reinterpret_cast<const char*>(ahead_), static_cast<size_t>(plain - ahead_));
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
        buffer_.push_back(static_cast<char>(c));
    }
    return content_ ? CPdfObject::makeByteString(buffer_) : CPdfObject::makeString(buffer_);
}

CPdfObject CPdfParser::lexHexString() {
    buffer_.clear();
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
            buffer_.push_back(static_cast<char>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0) buffer_.push_back(static_cast<char>(high * 16));
    return content_ ? CPdfObject::makeByteString(buffer_) : CPdfObject::makeString(buffer_);
}

CPdfObject CPdfParser::lexNumber(int first) {
    buffer_.assign(1, static_cast<char>(first));
    bool real = first == '.';
    for (;;) {
        int c = peekChar();
        if (isDigit(c)) {
            buffer_.push_back(static_cast<char>(nextChar()));
        } else if (c == '.') {
            real = true;
            buffer_.push_back(static_cast<char>(nextChar()));
        } else {
            break;
        }
    }
    return real ? CPdfObject::makeReal(realFromText(buffer_)) : CPdfObject::makeInt(integerFromText(buffer_));
}

CPdfObject CPdfParser::lexName() {
    buffer_.clear();
    for (;;) {
        int c = peekChar();
        if (!isPdfRegular(c)) break;
        nextChar();
        if (c == '#') {
            int high = pdfHexValue(peekChar());
            if (high >= 0) {
                nextChar();
                int low = pdfHexValue(nextChar());
                if (low >= 0) buffer_.push_back(static_cast<char>(high * 16 + low));
                continue;
            }
        }
        buffer_.push_back(static_cast<char>(c));
    }
    return CPdfObject::makeName(buffer_);
}

CPdfObject CPdfParser::lexKeyword(int first) {
    buffer_.assign(1, static_cast<char>(first));
    while (isPdfRegular(peekChar()))
        buffer_.push_back(static_cast<char>(nextChar()));
    if (buffer_ == "true") return CPdfObject::makeBool(true);
    if (buffer_ == "false") return CPdfObject::makeBool(false);
    if (buffer_ == "null") return CPdfObject::makeNull();
    if (content_ && buffer_ == "ID") skipInlineImageData();
    return CPdfObject::makeCmd(buffer_);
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
    current_ = std::move(next_);
    next_ = nextToken();
}

CPdfObject CPdfParser::nextObject() {
    return parseObject(0);
}

CPdfObject CPdfParser::parseObject(int depth) {
    if (current_.isCmd("[") || current_.isCmd("<<")) {
        if (depth >= limits::kMaxNesting) {
            shift();
            return CPdfObject::makeError();
        }
        return current_.isCmd("[") ? parseArray(depth + 1) : parseDict(depth + 1);
    }
    if (current_.isInt()) {
        CPdfObject number = current_;
        shift();
        if (current_.isInt() && next_.isCmd("R")) {
            CPdfObject ref = CPdfObject::makeRef(number.getInt(), current_.getInt());
            shift();
            shift();
            return ref;
        }
        return number;
    }
    CPdfObject token = std::move(current_);
    shift();
    return token;
}

CPdfObject CPdfParser::parseArray(int depth) {
    shift();
    CPdfObject array = CPdfObject::makeArray(table_);
    while (!current_.isCmd("]") && !current_.isEof())
        array.getArray()->append(parseObject(depth));
    if (current_.isCmd("]")) shift();
    return array;
}

CPdfObject CPdfParser::parseDict(int depth) {
    shift();
    CPdfObject dict = CPdfObject::makeDict(table_);
    for (;;) {
        if (current_.isCmd(">>") || current_.isEof()) break;
        if (!current_.isName()) {
            shift();
            continue;
        }
        std::string key = current_.getText();
        shift();
        if (current_.isError()) continue;
        // A key with no value before the end of the dictionary is dropped.
        if (current_.isCmd(">>")) break;
        dict.getDict()->insert(key, parseObject(depth));
    }
    if (current_.isEof()) return dict;
    if (next_.isCmd("stream")) return buildStream(dict);
    shift();
    return dict;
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
    if (!current_.isCmd("endstream")) throw CPdfException("Missing 'endstream'");
    shift();
    return filtered ? CPdfObject::makeStream(std::move(filtered)) : CPdfObject::makeError();
}

}  // namespace quillon
