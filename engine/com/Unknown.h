#pragma once

#include <cstdint>

#include "engine/com/Guid.h"
#include "engine/com/HResult.h"

// The root interface: every object counts its references and answers for the interfaces it has.
// Interfaces are abstract classes without data whose virtual slots are the interface's operations,
// in order; they are never deleted through an interface pointer, only by Release.
namespace quillon::com {

using ULONG = std::uint32_t;

class IUnknown {
  public:
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

  protected:
    ~IUnknown() = default;
};

}  // namespace quillon::com
