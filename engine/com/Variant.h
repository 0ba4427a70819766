#pragma once

#include <cstdint>

#include "engine/com/Bstr.h"
#include "engine/com/HResult.h"

// Tagged values of the dispatch interface. The engine's members take 32-bit integers and strings, so
// those two kinds and the empty value are all this layer carries.
namespace quillon::com {

using VARTYPE = std::uint16_t;

constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_BSTR = 8;

struct VARIANT {
    VARTYPE vt;
    std::uint16_t wReserved1;
    std::uint16_t wReserved2;
    std::uint16_t wReserved3;
    union {
        std::int32_t lVal;
        BSTR bstrVal;
    };
};

void VariantInit(VARIANT* value);
// Frees what the value owns and leaves it empty. DISP_E_BADVARTYPE for a kind this layer does not know.
HRESULT VariantClear(VARIANT* value);
HRESULT VariantCopy(VARIANT* destination, const VARIANT* source);

// Converts `source` into `destination` (which is cleared first), as automation does for arguments:
// empty reads as 0 or "", an integer as its decimal text, a string holding a decimal integer (spaces
// around it allowed) as that integer. DISP_E_TYPEMISMATCH for text that is no number,
// DISP_E_OVERFLOW for one that does not fit 32 bits, DISP_E_BADVARTYPE for unknown kinds.
HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, VARTYPE to);

}  // namespace quillon::com
