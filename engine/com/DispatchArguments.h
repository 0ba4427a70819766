#pragma once

#include <span>
#include <vector>

#include "engine/com/Dispatch.h"
#include "engine/com/TypeLibrary.h"

// The arguments of one Invoke, put in parameter order and converted to the parameters' types.
namespace quillon::com {

class DispatchArguments {
  public:
    DispatchArguments() = default;
    ~DispatchArguments();
    DispatchArguments(const DispatchArguments&) = delete;
    DispatchArguments& operator=(const DispatchArguments&) = delete;

    // A method call: every parameter is required and may be passed by position or by name (its
    // index). DISP_E_BADPARAMCOUNT, DISP_E_PARAMNOTFOUND, DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW, with
    // *argErr set to the offending argument's index in rgvarg where there is one.
    HRESULT readMethod(const DISPPARAMS& params, std::span<const ParameterInfo> parameters, UINT* argErr);

    // A property put: exactly one value, unnamed or named DISPID_PROPERTYPUT.
    HRESULT readPut(const DISPPARAMS& params, VARTYPE type, UINT* argErr);

    const VARIANT& operator[](std::size_t position) const { return values_[position]; }

  private:
    HRESULT convert(const DISPPARAMS& params, UINT source, VARTYPE type, UINT* argErr);
    void clear();

    std::vector<VARIANT> values_;
};

}  // namespace quillon::com
