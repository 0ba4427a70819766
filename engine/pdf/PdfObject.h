#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace quillon {

class CPdfArray;
class CPdfDict;
class CPdfStream;
class CXrefTable;

// The kind of a PDF value; the numbers are part of the format of this engine's comparisons.
enum class PdfKind : int32_t {
    Bool = 0,
    Int = 1,
    Real = 2,
    String = 3,
    Name = 4,
    Null = 5,
    Array = 6,
    Dict = 7,
    Stream = 8,
    Ref = 9,
    Cmd = 10,
    Error = 11,
    Eof = 12,
    None = 13,
};

// An integer saturated to 32 bits, as counts, numbers and sizes are used.
inline int32_t saturatedInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// One PDF value. Strings, names and keywords are owned and cut at their first zero byte; arrays,
// dictionaries and streams are shared (copying a value shares the container).
//
// A value holds one payload at most, by its kind: the text, or one container. They share their
// storage, so values are small and cheap to move; numbers and references have no payload at all.
// A value moved from keeps its kind with an empty payload.
class CPdfObject {
  public:
    CPdfObject() noexcept {}  // kind none
    ~CPdfObject() { destroyPayload(); }
    CPdfObject(const CPdfObject& other) : kind_(other.kind_), scalar_(other.scalar_) { makePayload(other); }
    CPdfObject(CPdfObject&& other) noexcept : kind_(other.kind_), scalar_(other.scalar_) {
        makePayload(std::move(other));
    }
    CPdfObject& operator=(const CPdfObject& other) {
        if (this != &other) *this = CPdfObject(other);
        return *this;
    }
    CPdfObject& operator=(CPdfObject&& other) noexcept {
        if (this == &other) return *this;
        destroyPayload();
        kind_ = other.kind_;
        scalar_ = other.scalar_;
        makePayload(std::move(other));
        return *this;
    }

    static CPdfObject makeNone() { return CPdfObject(); }
    static CPdfObject makeBool(bool value);
    static CPdfObject makeInt(int64_t value);
    static CPdfObject makeReal(double value);
    static CPdfObject makeNull();
    static CPdfObject makeError();
    static CPdfObject makeEof();
    static CPdfObject makeString(std::string_view bytes);
    // A string that keeps every byte, zero bytes included (the shown strings of content streams,
    // whose two-byte codes hold zero bytes).
    static CPdfObject makeByteString(std::string_view bytes);
    static CPdfObject makeName(std::string_view bytes);
    static CPdfObject makeCmd(std::string_view bytes);
    static CPdfObject makeRef(int32_t num, int32_t gen);
    static CPdfObject makeArray(CXrefTable* table);
    static CPdfObject makeDict(CXrefTable* table);
    static CPdfObject makeDict(std::shared_ptr<CPdfDict> dict);
    static CPdfObject makeArray(std::shared_ptr<CPdfArray> array);
    static CPdfObject makeStream(std::shared_ptr<CPdfStream> stream);

    // Releases the payload; the value becomes kind none.
    void free();

    // A reference read through the table (one level); any other value, or no table, is copied.
    CPdfObject resolve(CXrefTable* table) const;

    PdfKind kind() const { return kind_; }
    bool isBool() const { return kind_ == PdfKind::Bool; }
    bool isInt() const { return kind_ == PdfKind::Int; }
    bool isReal() const { return kind_ == PdfKind::Real; }
    bool isNum() const { return isInt() || isReal(); }
    bool isString() const { return kind_ == PdfKind::String; }
    bool isName() const { return kind_ == PdfKind::Name; }
    bool isName(std::string_view name) const { return isName() && text_ == name; }
    bool isNull() const { return kind_ == PdfKind::Null; }
    bool isArray() const { return kind_ == PdfKind::Array; }
    bool isDict() const { return kind_ == PdfKind::Dict; }
    bool isStream() const { return kind_ == PdfKind::Stream; }
    bool isRef() const { return kind_ == PdfKind::Ref; }
    bool isCmd() const { return kind_ == PdfKind::Cmd; }
    bool isCmd(std::string_view cmd) const { return isCmd() && text_ == cmd; }
    bool isError() const { return kind_ == PdfKind::Error; }
    bool isEof() const { return kind_ == PdfKind::Eof; }
    bool isNone() const { return kind_ == PdfKind::None; }

    bool getBool() const { return scalar_.b; }
    // Integers are kept whole; getInt gives them saturated to 32 bits, as counts, numbers and sizes
    // are used, and getInt64 whole, as file offsets and lengths beyond 4 GiB need them.
    int32_t getInt() const { return saturatedInt32(scalar_.i); }
    int64_t getInt64() const { return scalar_.i; }
    double getReal() const { return scalar_.r; }
    double getNum() const { return isInt() ? static_cast<double>(scalar_.i) : scalar_.r; }
    // String, name or cmd bytes; empty for any other kind.
    const std::string& getText() const { return hasText() ? text_ : kNoText; }
    int32_t getRefNum() const { return scalar_.ref.num; }
    int32_t getRefGen() const { return scalar_.ref.gen; }
    // The container of an array, dictionary or stream; null for any other kind.
    const std::shared_ptr<CPdfArray>& getArray() const { return isArray() ? array_ : kNoArray; }
    const std::shared_ptr<CPdfDict>& getDict() const { return isDict() ? dict_ : kNoDict; }
    const std::shared_ptr<CPdfStream>& getStream() const { return isStream() ? stream_ : kNoStream; }

  private:
    static CPdfObject makeText(PdfKind kind, std::string_view bytes);

    inline static const std::string kNoText;
    inline static const std::shared_ptr<CPdfArray> kNoArray;
    inline static const std::shared_ptr<CPdfDict> kNoDict;
    inline static const std::shared_ptr<CPdfStream> kNoStream;

    bool hasText() const { return isString() || isName() || isCmd(); }
    // The payload's life follows the kind: made by the makers, copied or moved (as `other` is
    // passed) and destroyed here.
    template <class Other>
    void makePayload(Other&& other) noexcept(std::is_rvalue_reference_v<Other&&>);
    void destroyPayload() noexcept;

    PdfKind kind_ = PdfKind::None;
    union Scalar {
        bool b;
        int64_t i;
        double r;
        struct {
            int32_t num;
            int32_t gen;
        } ref;
    } scalar_{};
    union {
        std::string text_;
        std::shared_ptr<CPdfArray> array_;
        std::shared_ptr<CPdfDict> dict_;
        std::shared_ptr<CPdfStream> stream_;
    };
};

template <class Other>
void CPdfObject::makePayload(Other&& other) noexcept(std::is_rvalue_reference_v<Other&&>) {
    switch (kind_) {
        case PdfKind::String:
        case PdfKind::Name:
        case PdfKind::Cmd:
            new (&text_) std::string(std::forward<Other>(other).text_);
            break;
        case PdfKind::Array:
            new (&array_) std::shared_ptr<CPdfArray>(std::forward<Other>(other).array_);
            break;
        case PdfKind::Dict:
            new (&dict_) std::shared_ptr<CPdfDict>(std::forward<Other>(other).dict_);
            break;
        case PdfKind::Stream:
            new (&stream_) std::shared_ptr<CPdfStream>(std::forward<Other>(other).stream_);
            break;
        default:
            break;
    }
}

inline void CPdfObject::destroyPayload() noexcept {
    switch (kind_) {
        case PdfKind::String:
        case PdfKind::Name:
        case PdfKind::Cmd:
            text_.~basic_string();
            break;
        case PdfKind::Array:
            array_.~shared_ptr();
            break;
        case PdfKind::Dict:
            dict_.~shared_ptr();
            break;
        case PdfKind::Stream:
            stream_.~shared_ptr();
            break;
        default:
            break;
    }
}

}  // namespace quillon
