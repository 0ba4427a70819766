#pragma once

#include <utility>

#include "engine/com/Unknown.h"

// Holds one reference to an interface and releases it when it goes out of scope.
namespace quillon::com {

template <class T>
class ComPtr {
  public:
    ComPtr() = default;
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr& other) : p_(other.p_) {
        if (p_ != nullptr) p_->AddRef();
    }
    ComPtr& operator=(const ComPtr& other) {
        ComPtr copy(other);
        std::swap(p_, copy.p_);
        return *this;
    }
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        ComPtr moved(std::move(other));
        std::swap(p_, moved.p_);
        return *this;
    }

    // Takes over a reference the caller already owns.
    static ComPtr attach(T* p) {
        ComPtr held;
        held.p_ = p;
        return held;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    void reset() {
        if (p_ != nullptr) std::exchange(p_, nullptr)->Release();
    }
    // Releases what is held and hands out the slot for an [out] parameter.
    T** out() {
        reset();
        return &p_;
    }
    void** outVoid() { return reinterpret_cast<void**>(out()); }

  private:
    T* p_ = nullptr;
};

}  // namespace quillon::com
