/*
 * Builds each kind of value. Makers that carry a payload construct it in the union with placement
 * new and only then set the kind, so the destructor and copies touch only a payload that was
 * built. Numbers, references and the marker kinds fill the scalar alone. resolve reads a reference
 * through the table, one level deep.
 */
#include "engine/pdf/PdfObject.h"

#include <cstring>

#include "engine/pdf/PdfArray.h"
#include "engine/pdf/PdfDict.h"
#include "engine/pdf/XrefTable.h"

namespace quillon {

CPdfObject CPdfObject::makeBool(bool value) {
    CPdfObject o;
    o.kind_ = PdfKind::Bool;
    o.scalar_.b = value;
    return o;
}

CPdfObject CPdfObject::makeInt(int64_t value) {
    CPdfObject o;
    o.kind_ = PdfKind::Int;
    o.scalar_.i = value;
    return o;
}

CPdfObject CPdfObject::makeReal(double value) {
    CPdfObject o;
    o.kind_ = PdfKind::Real;
    o.scalar_.r = value;
    return o;
}

// Null is its own kind, apart from the none of a default value; dictionary and array lookups give
// it for absent entries.
CPdfObject CPdfObject::makeNull() {
    CPdfObject o;
    o.kind_ = PdfKind::Null;
    return o;
}

CPdfObject CPdfObject::makeError() {
    CPdfObject o;
    o.kind_ = PdfKind::Error;
    return o;
}

CPdfObject CPdfObject::makeEof() {
    CPdfObject o;
    o.kind_ = PdfKind::Eof;
    return o;
}

CPdfObject CPdfObject::makeText(PdfKind kind, std::string_view bytes) {
    CPdfObject o;
    // Texts end at their first zero byte.
    const void* zero = std::memchr(bytes.data(), 0, bytes.size());
    // For the five bytes a, b, zero, c, d the text is "ab"; when there is no zero byte, every byte
    // is kept.
    new (&o.text_)
        std::string(bytes.data(), zero ? static_cast<const char*>(zero) - bytes.data() : bytes.size());
    o.kind_ = kind;  // once the payload stands (a failed allocation leaves a value of kind none)
    return o;
}

CPdfObject CPdfObject::makeString(std::string_view bytes) {
    return makeText(PdfKind::String, bytes);
}
CPdfObject CPdfObject::makeByteString(std::string_view bytes) {
    CPdfObject o;
    new (&o.text_) std::string(bytes);
    o.kind_ = PdfKind::String;
    return o;
}

CPdfObject CPdfObject::makeName(std::string_view bytes) {
    return makeText(PdfKind::Name, bytes);
}
CPdfObject CPdfObject::makeCmd(std::string_view bytes) {
    return makeText(PdfKind::Cmd, bytes);
}

// Number and generation fill the ref member of the scalar union, and getRefNum and getRefGen read
// them back.
CPdfObject CPdfObject::makeRef(int32_t num, int32_t gen) {
    CPdfObject o;
    o.kind_ = PdfKind::Ref;
    o.scalar_.ref.num = num;
    o.scalar_.ref.gen = gen;
    return o;
}

CPdfObject CPdfObject::makeArray(CXrefTable* table) {
    return makeArray(std::make_shared<CPdfArray>(table));
}

CPdfObject CPdfObject::makeArray(std::shared_ptr<CPdfArray> array) {
    CPdfObject o;
    new (&o.array_) std::shared_ptr<CPdfArray>(std::move(array));
    o.kind_ = PdfKind::Array;
    return o;
}

CPdfObject CPdfObject::makeDict(CXrefTable* table) {
    return makeDict(std::make_shared<CPdfDict>(table));
}

CPdfObject CPdfObject::makeDict(std::shared_ptr<CPdfDict> dict) {
    CPdfObject o;
    new (&o.dict_) std::shared_ptr<CPdfDict>(std::move(dict));
    o.kind_ = PdfKind::Dict;
    return o;
}

CPdfObject CPdfObject::makeStream(std::shared_ptr<CPdfStream> stream) {
    CPdfObject o;
    new (&o.stream_) std::shared_ptr<CPdfStream>(std::move(stream));
    o.kind_ = PdfKind::Stream;
    return o;
}

// Assigning a default value runs the move assignment, which destroys the current payload before
// taking kind none.
void CPdfObject::free() {
    *this = CPdfObject();
}

CPdfObject CPdfObject::resolve(CXrefTable* table) const {
    // Only the reference itself is read; whatever readObject returns comes back as it is.
    if (kind_ == PdfKind::Ref && table) return table->readObject(scalar_.ref.num, scalar_.ref.gen);
    return *this;
}

}  // namespace quillon
