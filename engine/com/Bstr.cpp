/*
 * Manages length-prefixed strings and the `Bstr` owner class. Each string is one C-heap block: a
 * 32-bit byte count, then the bytes, then a NUL. The returned pointer points past the count, so
 * the length is read by stepping back `kPrefix` bytes. The `Bstr` class owns one such pointer:
 * moving hands it on with `detach`, and `out` empties the slot before it is filled.
 */
#include "engine/com/Bstr.h"

#include <cstdlib>
#include <cstring>

namespace quillon::com {

namespace {

constexpr std::size_t kPrefix = sizeof(std::uint32_t);

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, std::uint32_t length) {
    // The block holds the count, the bytes and one NUL: for "abc" that is 4 + 3 + 1 = 8 bytes, and
    // the caller gets block + 4.
    auto* block = static_cast<char*>(std::malloc(kPrefix + length + 1));
    if (block == nullptr) return nullptr;
    std::memcpy(block, &length, kPrefix);
    BSTR data = block + kPrefix;
    if (text != nullptr) {
        std::memcpy(data, text, length);
    } else {
        std::memset(data, 0, length);
    }
    data[length] = '\0';
    return data;
}

BSTR SysAllocString(const OLECHAR* text) {
    if (text == nullptr) return nullptr;
    // `strlen` stops at the first NUL, so this overload cannot make a string with embedded NULs.
    return SysAllocStringLen(text, static_cast<std::uint32_t>(std::strlen(text)));
}

void SysFreeString(BSTR text) {
    // The pointer was offset by the prefix when allocated, so the block start lies `kPrefix` bytes
    // before it.
    if (text != nullptr) std::free(text - kPrefix);
}

std::uint32_t SysStringLen(BSTR text) {
    if (text == nullptr) return 0;
    std::uint32_t length = 0;
    std::memcpy(&length, text - kPrefix, kPrefix);
    return length;
}

std::string_view bstrView(BSTR text) {
    return text == nullptr ? std::string_view() : std::string_view(text, SysStringLen(text));
}

Bstr::Bstr(std::string_view text)
    : text_(SysAllocStringLen(text.data(), static_cast<std::uint32_t>(text.size()))) {}

Bstr& Bstr::operator=(Bstr&& other) noexcept {
    if (this != &other) {
        SysFreeString(text_);
        text_ = other.detach();
    }
    return *this;
}

// The old string is freed first, so a callee that writes into the slot does not leak it.
BSTR* Bstr::out() {
    SysFreeString(text_);
    text_ = nullptr;
    return &text_;
}

BSTR Bstr::detach() {
    BSTR text = text_;
    text_ = nullptr;
    return text;
}

}  // namespace quillon::com
