#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/text/CharRecord.h"
#include "engine/text/GlyphCharacters.h"
#include "engine/text/GlyphSink.h"

namespace quillon {

// Turns shown glyphs into character records, appended to a list it does not own.
//
// A glyph gives one record per character it stands for (glyphCharacters), its advance shared
// equally between them in reading order. Each record's (x, y) is where its share of the glyph
// starts on the baseline, (extent1, extent2) the opposite corner of its cell: the start moved by
// its share of the advance along the line and by the font size across it, all in default user
// space. For vertical writing the cell is the glyph's width wide, centred on the vertical origin, and
// runs down by the vertical advance; its start is the lower-left corner.
//
// Direction is 90 when the line runs a quarter turn from the page's x axis: with (a, b) the unit
// vector along the line and (c, d) the unit vector across it, |a| < 0.1 and |d| < 0.1, unless
// |b| < 0.1 and |c| < 0.1 as well; otherwise 0. A glyph placed at a non-finite position (an
// overflowing matrix) gives no record.
class CharRecordBuilder : public GlyphSink {
  public:
    explicit CharRecordBuilder(std::vector<CharRecord>& out) : out_(out) {}

    // Starts the records of a page; `fontsGone` when fonts seen on the pages before may be gone by
    // now (what was worked out for them is forgotten: another font may take their address).
    void setPage(int32_t page, bool fontsGone) {
        page_ = page;
        if (!fontsGone) return;
        singleByteCodes_.clear();
        lastFont_ = nullptr;
        lastCodes_ = nullptr;
    }
    void showGlyphs(const GlyphRun& run) override;

  private:
    // The characters of the one-byte codes of a font, worked out on first use. A code that stands
    // for one character has it in `single` too, with its matching byte, kept small for the common case.
    struct SingleCharacter {
        static constexpr uint8_t kUnknown = 0xFF;
        char32_t unicode = 0;
        uint8_t ch = 0;
        uint8_t count = kUnknown;  // of chars[code].count; kUnknown until worked out
    };
    struct SingleByteCodes {
        std::array<SingleCharacter, 256> single;
        std::array<GlyphCharacters, 256> chars;
    };
    SingleByteCodes& singleByteCodesOf(const PdfFont* font);
    const GlyphCharacters& charactersOf(const PdfFont& font, const FontCode& code, SingleByteCodes& codes);
    int32_t directionOf(const GlyphRun& run);
    void addRecords(const GlyphRun& run, size_t i, const GlyphCharacters& chars, int32_t direction);

    // Builds the record in place: a record put together beside the list and copied over stalls on
    // its narrow fields (the copy's wide loads wait for the small stores).
    void append(double x, double y, double extent1, double extent2, char32_t unicode, uint8_t ch,
                int32_t direction) {
        out_.emplace_back(x, y, extent1, extent2, page_, unicode, direction, ch);
    }

    std::vector<CharRecord>& out_;
    int32_t page_ = 0;
    std::unordered_map<const PdfFont*, SingleByteCodes> singleByteCodes_;
    const PdfFont* lastFont_ = nullptr;  // the font of the glyph before, and its codes
    SingleByteCodes* lastCodes_ = nullptr;
    GlyphCharacters scratch_;
    // The direction last worked out, and the linear part of the matrix it was worked out from.
    Matrix directionMatrix_{0, 0, 0, 0, 0, 0};
    bool directionVertical_ = false;
    int32_t direction_ = 0;
};

}  // namespace quillon
