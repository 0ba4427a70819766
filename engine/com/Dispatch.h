#pragma once

#include <cstdint>

#include "engine/com/Unknown.h"
#include "engine/com/Variant.h"

// Late-bound calls: members are found by name (GetIDsOfNames) and called by dispatch id (Invoke)
// with their arguments as VARIANTs, last argument first.
namespace quillon::com {

using DISPID = std::int32_t;
using LCID = std::uint32_t;
using WORD = std::uint16_t;
using UINT = std::uint32_t;

constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_PROPERTYPUT = -3;

constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

struct DISPPARAMS {
    VARIANT* rgvarg;            // arguments, last first
    DISPID* rgdispidNamedArgs;  // ids of the named arguments (DISPID_PROPERTYPUT for a put's value)
    UINT cArgs;
    UINT cNamedArgs;
};

struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    std::uint32_t dwHelpContext;
    HRESULT scode;
};

// Type information objects are not provided; the type library is described by a static table.
class ITypeInfo;

class IDispatch : public IUnknown {
  public:
    virtual HRESULT GetTypeInfoCount(UINT* pctinfo) = 0;
    virtual HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
    virtual HRESULT GetIDsOfNames(REFIID riid, const OLECHAR* const* rgszNames, UINT cNames, LCID lcid,
                                  DISPID* rgDispId) = 0;
    virtual HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                           VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) = 0;

  protected:
    ~IDispatch() = default;
};

}  // namespace quillon::com
