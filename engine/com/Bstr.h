#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Strings that cross the component boundary. A BSTR points at UTF-8 bytes that follow a 32-bit byte
// count and end with a NUL that the count leaves out; embedded NULs are allowed. The layer allocates
// and frees them with the C heap, so a string made by one module can be freed by another. A null
// BSTR means the empty string.
namespace quillon::com {

using OLECHAR = char;
using BSTR = OLECHAR*;

BSTR SysAllocString(const OLECHAR* text);
// `text` may be null: the string then holds `length` zero bytes.
BSTR SysAllocStringLen(const OLECHAR* text, std::uint32_t length);
void SysFreeString(BSTR text);
std::uint32_t SysStringLen(BSTR text);

// The bytes of a BSTR as a view (empty for null).
std::string_view bstrView(BSTR text);

// Owner of one BSTR, freed when it goes out of scope.
class Bstr {
  public:
    Bstr() = default;
    explicit Bstr(std::string_view text);
    ~Bstr() { SysFreeString(text_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    Bstr(Bstr&& other) noexcept : text_(other.detach()) {}
    Bstr& operator=(Bstr&& other) noexcept;

    BSTR get() const { return text_; }
    std::string_view view() const { return bstrView(text_); }
    std::string str() const { return std::string(view()); }
    // Frees the held string and hands out the slot for an [out] parameter.
    BSTR* out();
    BSTR detach();

  private:
    BSTR text_ = nullptr;
};

}  // namespace quillon::com
