#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/pdf/PdfLimits.h"
#include "engine/pdf/PdfObject.h"
#include "engine/text/GlyphSink.h"
#include "engine/text/Matrix.h"
#include "engine/text/TextState.h"

namespace quillon {

class CXrefTable;
class FontSource;

// Runs content streams the way a PDF reader draws them (PDF 32000-1, 8.4 and 9.3-9.4), keeping
// only what places text: the operand stack, the graphics state with the full CTM, the text state,
// the text and line matrices, and form XObjects. Every glyph shown is handed to the sink with its
// text rendering matrix; nothing is drawn.
//
// Operators honoured: q Q cm; BT ET; Tc Tw Tz TL Tf Tr Ts; Td TD Tm T*; Tj TJ ' "; Do (form
// XObjects only). Every other operator is passed over with its operands. An operator with too few
// operands, or one of the wrong kind, is ignored; with more, the last ones count. Only the last
// limits::kMaxKeptOperands operands are kept, so any number of operands before an operator is
// harmless. Inline images are skipped by the lexer (see CPdfParser).
//
// Each glyph advances the text matrix by its width plus the character and word spacing, scaled
// horizontally (vertically for fonts written vertically); TJ numbers move it by -n/1000 of the font
// size. A form XObject runs with its /Matrix applied to the CTM and its own /Resources (the caller's
// when it has none), inside a saved graphics state; forms nest to limits::kMaxFormDepth, and a form
// already being drawn is not drawn again inside itself. q nests to limits::kMaxSavedStates; a deeper q
// and its matching Q are ignored. A Q without its q (in the same content run) does nothing.
//
// Errors: CPdfException from the parser or the font source pass through; nothing else is thrown on
// bad content.
class ContentInterpreter {
  public:
    ContentInterpreter(CXrefTable* table, FontSource& fonts, GlyphSink& sink);

    // Runs `contents` (a stream or an array of streams, references allowed) with `resources` (a
    // resolved resource dictionary; anything else has no resources) from the transformation `ctm`.
    void run(const CPdfObject& contents, const CPdfObject& resources, const Matrix& ctm = {});

    enum class Op : uint8_t;

  private:
    struct Operands;

    void runContent(const CPdfObject& contents, const CPdfObject& resources);
    void execute(Op op, const Operands& operands, const CPdfObject& resources);
    void save();
    void restore();
    void moveLine(double tx, double ty);
    void showString(const std::string& bytes);
    void showSpacedArray(const CPdfObject& array);
    void drawXObject(const std::string& name, const CPdfObject& resources);

    CXrefTable* table_;
    FontSource& fonts_;
    GlyphSink& sink_;

    GraphicsState state_;
    std::vector<GraphicsState> saved_;
    size_t savedFloor_ = 0;    // saved states below this belong to the content that drew the form
    size_t ignoredSaves_ = 0;  // q beyond the nesting limit, waiting for their Q
    Matrix textMatrix_;
    Matrix lineMatrix_;
    std::vector<int32_t> formsDrawing_;  // object numbers of the forms being drawn, outermost first
    // The glyphs of the string being shown, and their codes where the font has no byte tables
    // (kept between strings to save allocations).
    std::vector<ShownGlyph> glyphs_;
    std::vector<FontCode> codes_;
};

}  // namespace quillon
