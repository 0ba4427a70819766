/*
 * Implements the variant operations over the empty, integer and string kinds. VariantChangeType
 * does all conversion and VariantCopy is a change to the source's own kind, so a copied string is
 * allocated afresh. Each result is built in a separate value and moved into the destination only
 * on success.
 */
#include "engine/com/Variant.h"

#include <charconv>
#include <limits>
#include <string>
#include <string_view>

namespace quillon::com {

namespace {

bool isKnown(VARTYPE vt) {
    return vt == VT_EMPTY || vt == VT_I4 || vt == VT_BSTR;
}

std::string_view trimSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

HRESULT parseInt32(std::string_view text, std::int32_t& value) {
    text = trimSpaces(text);
    // from_chars takes '-' but not '+', so one '+' is dropped: " +42 " reads as 42, while "++5"
    // still fails.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return DISP_E_TYPEMISMATCH;
    std::int64_t wide = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), wide);
    if (error == std::errc::result_out_of_range) return DISP_E_OVERFLOW;
    if (error != std::errc() || end != text.data() + text.size()) return DISP_E_TYPEMISMATCH;
    // Parsing into 64 bits tells too-large text from non-numbers: "3000000000" is DISP_E_OVERFLOW,
    // "12a" DISP_E_TYPEMISMATCH.
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max()) {
        return DISP_E_OVERFLOW;
    }
    value = static_cast<std::int32_t>(wide);
    return S_OK;
}

HRESULT toInt32(const VARIANT& source, std::int32_t& value) {
    switch (source.vt) {
        case VT_EMPTY:
            value = 0;
            return S_OK;
        case VT_I4:
            value = source.lVal;
            return S_OK;
        default:
            // Only VT_BSTR reaches here, since VariantChangeType rejects unknown kinds first.
            return parseInt32(bstrView(source.bstrVal), value);
    }
}

HRESULT toBstr(const VARIANT& source, BSTR& value) {
    std::string text;
    // An empty source leaves text empty and gives an empty string; an integer such as -7 gives
    // "-7".
    if (source.vt == VT_I4) text = std::to_string(source.lVal);
    if (source.vt == VT_BSTR) text = bstrView(source.bstrVal);
    value = SysAllocStringLen(text.data(), static_cast<std::uint32_t>(text.size()));
    return value == nullptr ? E_OUTOFMEMORY : S_OK;
}

}  // namespace

void VariantInit(VARIANT* value) {
    *value = VARIANT{};
    value->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* value) {
    if (value == nullptr) return E_POINTER;
    if (!isKnown(value->vt)) return DISP_E_BADVARTYPE;
    if (value->vt == VT_BSTR) SysFreeString(value->bstrVal);
    VariantInit(value);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* destination, const VARIANT* source) {
    return VariantChangeType(destination, source, source == nullptr ? VT_EMPTY : source->vt);
}

HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, VARTYPE to) {
    if (destination == nullptr || source == nullptr) return E_POINTER;
    if (!isKnown(source->vt) || !isKnown(to)) return DISP_E_BADVARTYPE;
    VARIANT result;
    VariantInit(&result);
    HRESULT hr = S_OK;
    if (to == VT_I4) hr = toInt32(*source, result.lVal);
    // A target of VT_EMPTY runs neither conversion and yields an empty value, so any known kind
    // can be emptied this way.
    if (to == VT_BSTR) hr = toBstr(*source, result.bstrVal);
    if (FAILED(hr)) return hr;
    result.vt = to;
    // The source may be the destination itself, so it is read completely before this clear.
    HRESULT cleared = VariantClear(destination);
    // The destination must already hold a valid VARIANT, such as one after VariantInit: an unknown
    // kind there fails the clear, and the converted result is freed.
    if (FAILED(cleared)) {
        VariantClear(&result);
        return cleared;
    }
    *destination = result;
    return S_OK;
}

}  // namespace quillon::com
