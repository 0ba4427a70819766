#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/text/cmap/CharacterMap.h"
#include "engine/text/fonts/PdfFont.h"

namespace quillon {

class CPdfDict;

// A composite (Type0) font with its descendant CIDFont. Codes of 1 to 4 bytes are read through the
// font's /Encoding: Identity-H and Identity-V (two-byte codes, CID = code), an embedded character map
// (its codespace ranges choose each code's length; cidchar/cidrange give the CID, notdefchar/
// notdefrange the CID of codes they leave out, CID 0 otherwise; /UseCMap and usecmap of an embedded
// map or of Identity are followed, nested at most limits::kMaxUseCMapDepth deep, cycles cut), or a
// predefined Uni...-UCS2 / Uni...-UTF16 map (the code is the character; the CID is not known, 0).
// Where no encoding can be read, each byte is one code 0 of CID 0, unless the /ToUnicode map's
// codespace ranges say how long codes are.
// The Unicode text of a code comes from /ToUnicode (codes of the map's own lengths). Widths come
// from /W and /DW, vertical metrics from /W2 and /DW2. Immutable once built.
class CompositeFont final : public PdfFont {
  public:
    // Throws CPdfException with the composite font messages ("Missing DescendantFonts entry in type 0
    // font", ...) and those of the font descriptor.
    static std::shared_ptr<const CompositeFont> build(std::string tag, int32_t objectNumber,
                                                      const CPdfDict& dict);

    FontCode nextCode(std::string_view s, size_t pos) const override;
    // The width of a CID: that of the /W range with the greatest first CID not above it, when the CID
    // is not above that range's last CID; otherwise /DW (default 1.0).
    double width(uint32_t cid) const override;
    // w1y of the /W2 range holding the CID (found as for widths), else the second /DW2 value (-1.0).
    double verticalAdvance(uint32_t cid) const override;
    const char* glyphName(uint32_t) const override { return nullptr; }
    bool isVertical() const override { return vertical_; }

    // The position vector (vx, vy) from the glyph's horizontal origin to its vertical origin: from
    // /W2, else (width / 2, first /DW2 value).
    std::pair<double, double> verticalOrigin(uint32_t cid) const;
    double defaultWidth() const { return defaultWidth_; }
    const std::string& registry() const { return registry_; }
    const std::string& ordering() const { return ordering_; }

    struct WidthRange {
        uint32_t first;
        uint32_t last;
        double width;
    };
    struct VerticalRange {
        uint32_t first;
        uint32_t last;
        double w1y;
        double vx;
        double vy;
    };

  private:
    enum class CodeSource {
        None,      // no encoding could be read
        Identity,  // Identity-H / Identity-V
        Map,       // an embedded character map
        Ucs2,      // a predefined Uni...-UCS2 map: two-byte codes that are characters
        Utf16,     // a predefined Uni...-UTF16 map: UTF-16 code units
    };

    CompositeFont() = default;
    void readEncoding(const CPdfDict& dict);
    void readToUnicode(const CPdfDict& dict);
    void readWidths(const CPdfDict& descendant);
    void mapToUnicode(FontCode& code) const;

    CodeSource source_ = CodeSource::None;
    CharacterMap encoding_;
    CharacterMap toUnicode_;
    bool vertical_ = false;
    double defaultWidth_ = 1.0;
    double defaultVertical_[2] = {0.88, -1.0};
    std::vector<WidthRange> widths_;
    std::vector<VerticalRange> verticals_;
    std::string registry_;
    std::string ordering_;
};

}  // namespace quillon
