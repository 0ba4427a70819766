/*
 * Implements the reference-counted class object that makes instances through an `InstanceCreator`
 * function. Each factory is counted as a live module object while it exists. `LockServer` adjusts
 * the module's lock count, which together with the object count decides whether the module can be
 * unloaded.
 */
#include "engine/com/ClassFactory.h"

#include <new>

namespace quillon::com {

HRESULT ClassFactory::create(InstanceCreator creator, REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    *ppvObject = nullptr;
    auto* factory = new (std::nothrow) ClassFactory(creator);
    if (factory == nullptr) return E_OUTOFMEMORY;
    // The new factory starts with one reference. `QueryInterface` adds the caller's reference and
    // `Release` drops the initial one. If the query fails, the count reaches zero and the factory
    // is deleted.
    HRESULT hr = factory->QueryInterface(riid, ppvObject);
    factory->Release();
    return hr;
}

HRESULT ClassFactory::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
        *ppvObject = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG ClassFactory::Release() {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT ClassFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    *ppvObject = nullptr;
    // The output was cleared first, so a caller sees null with CLASS_E_NOAGGREGATION.
    if (pUnkOuter != nullptr) return CLASS_E_NOAGGREGATION;
    return creator_(riid, ppvObject);
}

HRESULT ClassFactory::LockServer(BOOL fLock) {
    if (fLock) {
        ModuleState::instance().lock();
    } else {
        ModuleState::instance().unlock();
    }
    return S_OK;
}

}  // namespace quillon::com
