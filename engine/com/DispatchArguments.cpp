/*
 * Collects the arguments of one `Invoke` call in parameter order. Each one is converted into an
 * owned `VARIANT` that lives in `values_`. Both read methods clear the previous values first.
 * `readMethod` works out which `rgvarg` slot feeds each parameter, then converts them in parameter
 * order, so `operator[](k)` gives parameter k.
 */
#include "engine/com/DispatchArguments.h"

namespace quillon::com {

namespace {

// This marks a parameter that no argument has filled yet.
constexpr UINT kUnset = ~UINT{0};

void setArgErr(UINT* argErr, UINT index) {
    if (argErr != nullptr) *argErr = index;
}

}  // namespace

DispatchArguments::~DispatchArguments() {
    clear();
}

void DispatchArguments::clear() {
    for (VARIANT& value : values_)
        VariantClear(&value);
    values_.clear();
}

HRESULT DispatchArguments::convert(const DISPPARAMS& params, UINT source, VARTYPE type, UINT* argErr) {
    VARIANT value;
    VariantInit(&value);
    HRESULT hr = VariantChangeType(&value, &params.rgvarg[source], type);
    if (FAILED(hr)) {
        setArgErr(argErr, source);
        // A bad source type is reported to callers as a type mismatch.
        return hr == DISP_E_BADVARTYPE ? DISP_E_TYPEMISMATCH : hr;
    }
    values_.push_back(value);
    return S_OK;
}

HRESULT DispatchArguments::readMethod(const DISPPARAMS& params, std::span<const ParameterInfo> parameters,
                                      UINT* argErr) {
    clear();
    if (params.cArgs != parameters.size()) return DISP_E_BADPARAMCOUNT;
    if (params.cNamedArgs > params.cArgs) return E_INVALIDARG;
    if (params.cArgs > 0 && params.rgvarg == nullptr) return E_INVALIDARG;
    if (params.cNamedArgs > 0 && params.rgdispidNamedArgs == nullptr) return E_INVALIDARG;
    // Named arguments come first in rgvarg; the positional ones follow, last one first.
    std::vector<UINT> source(parameters.size(), kUnset);
    // Example with `cArgs` = 3 and `cNamedArgs` = 1: two arguments are positional, so source[0] =
    // 2 and source[1] = 1. A named id of 2 then sets source[2] = 0.
    const UINT positional = params.cArgs - params.cNamedArgs;
    for (UINT i = 0; i < positional; ++i)
        source[i] = params.cArgs - 1 - i;
    for (UINT j = 0; j < params.cNamedArgs; ++j) {
        DISPID id = params.rgdispidNamedArgs[j];
        // This rejects ids that are negative, out of range, or already filled, whether
        // positionally or by an earlier duplicate name. Because the counts match, every slot ends
        // up filled.
        if (id < 0 || static_cast<std::size_t>(id) >= source.size() || source[id] != kUnset) {
            // `j` is also the named argument's slot in `rgvarg`, since named arguments come first
            // there.
            setArgErr(argErr, j);
            return DISP_E_PARAMNOTFOUND;
        }
        source[id] = j;
    }
    for (std::size_t k = 0; k < parameters.size(); ++k) {
        HRESULT hr = convert(params, source[k], parameters[k].type, argErr);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

HRESULT DispatchArguments::readPut(const DISPPARAMS& params, VARTYPE type, UINT* argErr) {
    clear();
    // A put takes exactly one value. At most one named id is allowed, and it must be
    // DISPID_PROPERTYPUT.
    if (params.cArgs != 1 || params.cNamedArgs > 1) return DISP_E_BADPARAMCOUNT;
    if (params.rgvarg == nullptr) return E_INVALIDARG;
    if (params.cNamedArgs == 1 &&
        (params.rgdispidNamedArgs == nullptr || params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)) {
        setArgErr(argErr, 0);
        return DISP_E_PARAMNOTFOUND;
    }
    return convert(params, 0, type, argErr);
}

}  // namespace quillon::com
