#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillon {

struct FontDescriptor;

enum class FontKind : int32_t {
    Unknown,
    Type1,
    Type1C,  // Type 1 with a compact (CFF) program
    Type3,
    TrueType,
    CIDType0,
    CIDType0C,
    CIDTrueType,
};

// One character code taken from a shown string.
struct FontCode {
    size_t bytes = 1;   // bytes of the string the code used (1 to 4)
    uint32_t code = 0;  // the code itself (for a composite font: the code read through its CMap)
    uint32_t cid = 0;   // the glyph selector the widths are indexed by (= code for simple fonts)
    // The code's Unicode mapping: up to 8 values (a ligature maps to several), count 0 when none.
    std::array<char32_t, 8> unicode{};
    int32_t unicodeCount = 0;
};

// A font of a page's /Font dictionary, as the text scanner asks it: the next code of a shown
// string, a code's width, its glyph name. No glyph is ever drawn.
class PdfFont {
  public:
    virtual ~PdfFont() = default;

    // Takes the next code of `s` starting at byte `pos` (< s.size()); always uses at least one byte.
    virtual FontCode nextCode(std::string_view s, size_t pos) const = 0;
    // Horizontal advance of a code (FontCode::cid for composite fonts) in text space: glyph units
    // scaled by the font matrix (x 0.001 for every kind but Type 3).
    virtual double width(uint32_t cid) const = 0;
    // Vertical advance (w1y, text space, negative downwards) for a font written vertically.
    virtual double verticalAdvance(uint32_t cid) const { return (void)cid, -1.0; }
    // The glyph name of a code in a simple font's encoding; nullptr when it has none or for a
    // composite font.
    virtual const char* glyphName(uint32_t code) const = 0;

    // Composite fonts whose CMap is vertical (Identity-V and its kin) advance down the page.
    virtual bool isVertical() const { return false; }
    // Word spacing (Tw) applies to a single-byte code 32 only (PDF 32000-1, 9.3.3).
    virtual bool isWordSpace(const FontCode& c) const { return c.bytes == 1 && c.code == 32; }

    // A font whose every code is one byte, looked up in tables, hands out the tables: the code and
    // the width (as nextCode and width give them) of each byte value, so that a string is read
    // without a call per byte. Both null for other fonts.
    struct ByteTables {
        const FontCode* codes = nullptr;
        const double* widths = nullptr;
    };
    virtual ByteTables byteTables() const { return {}; }

    const std::string& tag() const { return tag_; }    // the key in the page's /Font
    const std::string& name() const { return name_; }  // /BaseFont, aliased for simple fonts
    FontKind kind() const { return kind_; }
    // The font matrix (Type 3 fonts: glyph space to text space; identity-scaled 0.001 otherwise).
    const std::array<double, 6>& fontMatrix() const { return fontMatrix_; }

    // The object number of the font dictionary when /Font gave a reference to it, else 0.
    int32_t objectNumber() const { return objectNumber_; }
    // The font descriptor's values (defaults when the font has none): /Flags (2 by default),
    // /MissingWidth as written, /Ascent and /Descent and /FontBBox in text space (x 0.001).
    uint32_t flags() const { return flags_; }
    double missingWidth() const { return missingWidth_; }
    double ascent() const { return ascent_; }
    double descent() const { return descent_; }
    const std::array<double, 4>& bbox() const { return bbox_; }
    // The descriptor's /FontName, or the name inside the embedded program when one was read.
    const std::string& embeddedFontName() const { return embeddedFontName_; }
    // The name of the encoding the font was built with ("WinAnsiEncoding", "Identity-H", ...); empty
    // when it has none of a name.
    const std::string& encodingName() const { return encodingName_; }
    // True when the font's /ToUnicode map was read (its mappings come before any other source).
    bool hasToUnicode() const { return hasToUnicode_; }

  protected:
    // Takes the kind, flags, missing width, ascent, descent, box and font name a descriptor gave.
    void applyDescriptor(const FontDescriptor& d);

    std::string tag_;
    std::string name_;
    FontKind kind_ = FontKind::Unknown;
    std::array<double, 6> fontMatrix_{0.001, 0, 0, 0.001, 0, 0};
    int32_t objectNumber_ = 0;
    uint32_t flags_ = 2;
    double missingWidth_ = 0;
    double ascent_ = 0.95;
    double descent_ = -0.35;
    std::array<double, 4> bbox_{};
    std::string embeddedFontName_;
    std::string encodingName_;
    bool hasToUnicode_ = false;
};

}  // namespace quillon
