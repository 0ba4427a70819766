#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/pdf/PdfObject.h"
#include "engine/text/StandardFont.h"
#include "engine/text/fonts/PdfFont.h"

namespace quillon {

class CPdfDict;

// A single-byte font: Type 1 (and MMType1), Type 1 with a compact program, TrueType, Type 3, or a
// font of an unknown /Subtype. Each byte of a shown string is one code; its glyph name comes from the
// encoding (/Encoding with /Differences over a standard table, the embedded program's or the standard
// font's own encoding), its width from /Widths or, without them, from the built-in metrics of the
// standard font it names or that its flags choose, and its Unicode text from /ToUnicode only (codes
// written with exactly two hex digits). Immutable once built.
class SimpleFont final : public PdfFont {
  public:
    // `kind` is Type1, Type1C, Type3, TrueType or Unknown, as /Subtype says. Throws CPdfException with
    // the font descriptor's messages and "Wrong type in font encoding resource differences".
    static std::shared_ptr<const SimpleFont> build(std::string tag, int32_t objectNumber,
                                                   const CPdfDict& dict, FontKind kind);

    FontCode nextCode(std::string_view s, size_t pos) const override;
    double width(uint32_t code) const override;
    const char* glyphName(uint32_t code) const override;
    ByteTables byteTables() const override { return {codes_.data(), widths_.data()}; }

    // True when /Encoding named a standard table, had /Differences, or the standard font's own
    // encoding was taken.
    bool hasEncoding() const { return hasEncoding_; }
    // True when the base encoding is the embedded program's.
    bool encodingFromProgram() const { return encodingFromProgram_; }
    // The standard font the name (after the alias table) stands for, or nullptr.
    const StandardFont* standardFont() const { return standard_; }
    // Type 3 fonts: /CharProcs and /Resources when they are dictionaries (kept, not interpreted).
    const CPdfObject& charProcs() const { return charProcs_; }
    const CPdfObject& resources() const { return resources_; }

  private:
    SimpleFont() = default;
    void readEncoding(const CPdfDict& dict, const CPdfObject& embedded);
    void readToUnicode(const CPdfDict& dict);
    void readWidths(const CPdfDict& dict);

    std::array<std::string, 256> names_;
    std::array<double, 256> widths_{};
    std::array<FontCode, 256> codes_{};
    const StandardFont* standard_ = nullptr;
    bool hasEncoding_ = false;
    bool encodingFromProgram_ = false;
    CPdfObject charProcs_;
    CPdfObject resources_;
};

}  // namespace quillon
