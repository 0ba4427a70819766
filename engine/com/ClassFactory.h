#pragma once

#include <atomic>

#include "engine/com/ModuleState.h"
#include "engine/com/Unknown.h"

// Class objects: what DllGetClassObject hands out, and what makes the instances of one class.
namespace quillon::com {

using BOOL = std::int32_t;

class IClassFactory : public IUnknown {
  public:
    virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
    virtual HRESULT LockServer(BOOL fLock) = 0;

  protected:
    ~IClassFactory() = default;
};

// Makes a new instance and queries it for `riid` (the instance holds no other reference then).
using InstanceCreator = HRESULT (*)(REFIID riid, void** ppvObject);

// The class object of one class, whose instances `creator` makes. Aggregation is not supported.
class ClassFactory final : public IClassFactory, private ModuleObject {
  public:
    explicit ClassFactory(InstanceCreator creator) : creator_(creator) {}

    // Makes a class object and queries it for `riid`.
    static HRESULT create(InstanceCreator creator, REFIID riid, void** ppvObject);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override;
    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override;
    HRESULT LockServer(BOOL fLock) override;

  private:
    ~ClassFactory() = default;

    InstanceCreator creator_;
    std::atomic<ULONG> references_{1};
};

}  // namespace quillon::com
