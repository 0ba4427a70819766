/*
 * Defines `HRESULT` as a signed 32-bit status code along with the success and failure tests. The
 * constants are built from their unsigned bit patterns, so any code with the high bit set is
 * negative and counts as a failure. Zero and positive values, including S_FALSE, count as success.
 */
#pragma once

#include <cstdint>

// Status codes of the component layer. Values are those of the platform's automation model, so
// clients that know the numbers read them the same way.
namespace quillon::com {

using HRESULT = std::int32_t;

// Converting to signed keeps the bit pattern, so 0x80004001u becomes a negative value.
constexpr HRESULT makeCode(std::uint32_t bits) {
    return static_cast<HRESULT>(bits);
}

constexpr HRESULT S_OK = 0;
// S_FALSE is a success by the sign test, so callers checking only `SUCCEEDED` cannot tell it from
// S_OK.
constexpr HRESULT S_FALSE = 1;

constexpr HRESULT E_NOTIMPL = makeCode(0x80004001u);
constexpr HRESULT E_NOINTERFACE = makeCode(0x80004002u);
constexpr HRESULT E_POINTER = makeCode(0x80004003u);
constexpr HRESULT E_FAIL = makeCode(0x80004005u);
constexpr HRESULT E_UNEXPECTED = makeCode(0x8000FFFFu);
constexpr HRESULT E_ACCESSDENIED = makeCode(0x80070005u);
constexpr HRESULT E_OUTOFMEMORY = makeCode(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = makeCode(0x80070057u);

constexpr HRESULT DISP_E_UNKNOWNINTERFACE = makeCode(0x80020001u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = makeCode(0x80020003u);
constexpr HRESULT DISP_E_PARAMNOTFOUND = makeCode(0x80020004u);
constexpr HRESULT DISP_E_TYPEMISMATCH = makeCode(0x80020005u);
constexpr HRESULT DISP_E_UNKNOWNNAME = makeCode(0x80020006u);
constexpr HRESULT DISP_E_NONAMEDARGS = makeCode(0x80020007u);
constexpr HRESULT DISP_E_BADVARTYPE = makeCode(0x80020008u);
constexpr HRESULT DISP_E_EXCEPTION = makeCode(0x80020009u);
constexpr HRESULT DISP_E_OVERFLOW = makeCode(0x8002000Au);
constexpr HRESULT DISP_E_BADINDEX = makeCode(0x8002000Bu);
constexpr HRESULT DISP_E_BADPARAMCOUNT = makeCode(0x8002000Eu);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = makeCode(0x8002000Fu);

constexpr HRESULT CLASS_E_NOAGGREGATION = makeCode(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = makeCode(0x80040111u);
constexpr HRESULT REGDB_E_READREGDB = makeCode(0x80040150u);
constexpr HRESULT REGDB_E_WRITEREGDB = makeCode(0x80040151u);
constexpr HRESULT REGDB_E_CLASSNOTREG = makeCode(0x80040154u);
constexpr HRESULT SELFREG_E_TYPELIB = makeCode(0x80040200u);
constexpr HRESULT SELFREG_E_CLASS = makeCode(0x80040201u);
constexpr HRESULT CO_E_CLASSSTRING = makeCode(0x800401F3u);
constexpr HRESULT CO_E_DLLNOTFOUND = makeCode(0x800401F8u);
constexpr HRESULT CO_E_ERRORINDLL = makeCode(0x800401F9u);

// Only the sign matters: 0 and 1 both succeed, and every constant here with the high bit set
// fails.
constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

}  // namespace quillon::com
