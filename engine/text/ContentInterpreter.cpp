#include "engine/text/ContentInterpreter.h"

#include <algorithm>
#include <string_view>

#include "engine/pdf/PdfArray.h"
#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfParser.h"
#include "engine/pdf/PdfStream.h"
#include "engine/text/FontSource.h"
#include "engine/text/fonts/PdfFont.h"

namespace quillon {

enum class ContentInterpreter::Op : uint8_t {
    Unknown,
    Save,             // q
    Restore,          // Q
    Concat,           // cm
    BeginText,        // BT
    EndText,          // ET
    CharSpacing,      // Tc
    WordSpacing,      // Tw
    HorizontalScale,  // Tz
    Leading,          // TL
    Font,             // Tf
    RenderMode,       // Tr
    Rise,             // Ts
    MoveLine,         // Td
    MoveLineLeading,  // TD
    SetTextMatrix,    // Tm
    NextLine,         // T*
    Show,             // Tj
    ShowSpaced,       // TJ
    NextLineShow,     // '
    SpacedLineShow,   // "
    DrawXObject,      // Do
};

namespace {

using Op = ContentInterpreter::Op;

// Operand kinds an operator checks.
enum class Kind : uint8_t { Number, String, Name, Array };

struct OperatorRow {
    std::string_view name;
    Op op;
    std::array<Kind, 6> kinds;
    size_t count;
};

constexpr Kind N = Kind::Number;

constexpr OperatorRow kOperators[] = {
    {"\"", Op::SpacedLineShow, {N, N, Kind::String}, 3},
    {"'", Op::NextLineShow, {Kind::String}, 1},
    {"BT", Op::BeginText, {}, 0},
    {"Do", Op::DrawXObject, {Kind::Name}, 1},
    {"ET", Op::EndText, {}, 0},
    {"Q", Op::Restore, {}, 0},
    {"T*", Op::NextLine, {}, 0},
    {"TD", Op::MoveLineLeading, {N, N}, 2},
    {"TJ", Op::ShowSpaced, {Kind::Array}, 1},
    {"TL", Op::Leading, {N}, 1},
    {"Tc", Op::CharSpacing, {N}, 1},
    {"Td", Op::MoveLine, {N, N}, 2},
    {"Tf", Op::Font, {Kind::Name, N}, 2},
    {"Tj", Op::Show, {Kind::String}, 1},
    {"Tm", Op::SetTextMatrix, {N, N, N, N, N, N}, 6},
    {"Tr", Op::RenderMode, {N}, 1},
    {"Ts", Op::Rise, {N}, 1},
    {"Tw", Op::WordSpacing, {N}, 1},
    {"Tz", Op::HorizontalScale, {N}, 1},
    {"cm", Op::Concat, {N, N, N, N, N, N}, 6},
    {"q", Op::Save, {}, 0},
};

// Every operator here has one or two bytes: a name is looked up by its bytes read as a number
// (compared as numbers, not as strings: the lookup runs once per operator of every page).
constexpr uint32_t operatorKey(std::string_view name) {
    return name.size() == 1 ? static_cast<uint8_t>(name[0])
           : name.size() == 2
               ? static_cast<uint32_t>(static_cast<uint8_t>(name[0])) << 8 | static_cast<uint8_t>(name[1])
               : 0;
}

constexpr auto kOperatorKeys = [] {
    std::array<uint32_t, std::size(kOperators)> keys{};
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = operatorKey(kOperators[i].name);
    return keys;
}();

const OperatorRow* findOperator(std::string_view name) {
    const uint32_t key = operatorKey(name);
    if (key == 0) return nullptr;
    for (size_t i = 0; i < kOperatorKeys.size(); ++i)
        if (kOperatorKeys[i] == key) return &kOperators[i];
    return nullptr;
}

// The ring below keeps more operands than any operator takes: the slot an operator is read into
// holds the oldest operand, which no operator needs.
static_assert(std::size(OperatorRow{}.kinds) < limits::kMaxKeptOperands);

bool hasKind(const CPdfParser::Item& o, Kind kind) {
    switch (kind) {
        case Kind::Number:
            return o.kind == PdfKind::Int || o.kind == PdfKind::Real;
        case Kind::String:
            return o.kind == PdfKind::String;
        case Kind::Name:
            return o.kind == PdfKind::Name;
        case Kind::Array:
            return o.kind == PdfKind::Array;
    }
    return false;
}

// The dictionary under `key` in a resource dictionary, resolved; none when there is none.
CPdfObject resourceCategory(const CPdfObject& resources, std::string_view key) {
    if (!resources.isDict()) return {};
    CPdfObject category = resources.getDict()->get(key);
    return category.isDict() ? category : CPdfObject();
}

Matrix matrixFromArray(const CPdfObject& value) {
    if (!value.isArray() || value.getArray()->size() != 6) return {};
    double m[6];
    for (size_t i = 0; i < 6; ++i) {
        CPdfObject n = value.getArray()->at(i);
        if (!n.isNum()) return {};
        m[i] = n.getNum();
    }
    return {m[0], m[1], m[2], m[3], m[4], m[5]};
}

}  // namespace

// The operands since the last operator: the last limits::kMaxKeptOperands of them, in a ring. Each
// item is read straight into the slot after the last operand, reusing that slot's storage.
struct ContentInterpreter::Operands {
    std::array<CPdfParser::Item, limits::kMaxKeptOperands> ring;
    size_t pushed = 0;

    CPdfParser::Item& slot() { return ring[pushed % ring.size()]; }
    void push() { ++pushed; }
    size_t size() const { return std::min(pushed, ring.size()); }
    // Operand i of the last n (0 is the first of them); n <= size().
    const CPdfParser::Item& last(size_t n, size_t i) const { return ring[(pushed - n + i) % ring.size()]; }
    double number(size_t n, size_t i) const { return last(n, i).number; }
    void clear() { pushed = 0; }
};

ContentInterpreter::ContentInterpreter(CXrefTable* table, FontSource& fonts, GlyphSink& sink)
    : table_(table), fonts_(fonts), sink_(sink) {}

void ContentInterpreter::run(const CPdfObject& contents, const CPdfObject& resources, const Matrix& ctm) {
    state_ = GraphicsState{};
    state_.ctm = ctm;
    saved_.clear();
    savedFloor_ = 0;
    ignoredSaves_ = 0;
    textMatrix_ = lineMatrix_ = Matrix{};
    formsDrawing_.clear();
    runContent(contents, resources);
}

void ContentInterpreter::runContent(const CPdfObject& contents, const CPdfObject& resources) {
    CPdfParser parser(table_, contents);
    Operands operands;
    for (;;) {
        CPdfParser::Item& item = operands.slot();
        if (!parser.nextItem(item)) break;
        if (item.kind != PdfKind::Cmd) {
            operands.push();
            continue;
        }
        const OperatorRow* row = findOperator(item.text);
        bool usable = row && operands.size() >= row->count;
        for (size_t i = 0; usable && i < row->count; ++i)
            usable = hasKind(operands.last(row->count, i), row->kinds[i]);
        if (usable) execute(row->op, operands, resources);
        operands.clear();
    }
}

void ContentInterpreter::execute(Op op, const Operands& o, const CPdfObject& resources) {
    TextState& ts = state_.text;
    switch (op) {
        case Op::Unknown:
            break;
        case Op::Save:
            save();
            break;
        case Op::Restore:
            restore();
            break;
        case Op::Concat:
            state_.ctm = Matrix{o.number(6, 0), o.number(6, 1), o.number(6, 2),
                                o.number(6, 3), o.number(6, 4), o.number(6, 5)} *
                         state_.ctm;
            break;
        case Op::BeginText:
            textMatrix_ = lineMatrix_ = Matrix{};
            break;
        case Op::EndText:
            break;
        case Op::CharSpacing:
            ts.charSpacing = o.number(1, 0);
            break;
        case Op::WordSpacing:
            ts.wordSpacing = o.number(1, 0);
            break;
        case Op::HorizontalScale:
            ts.scale = o.number(1, 0) / 100;
            break;
        case Op::Leading:
            ts.leading = o.number(1, 0);
            break;
        case Op::Font:
            // A name the resources do not define leaves the font and size as they were.
            if (const PdfFont* font = fonts_.font(resources, o.last(2, 0).text)) {
                ts.font = font;
                ts.fontSize = o.number(2, 1);
            }
            break;
        case Op::RenderMode:
            ts.renderMode = static_cast<int>(std::clamp(o.number(1, 0), 0.0, 7.0));
            break;
        case Op::Rise:
            ts.rise = o.number(1, 0);
            break;
        case Op::MoveLine:
            moveLine(o.number(2, 0), o.number(2, 1));
            break;
        case Op::MoveLineLeading:
            ts.leading = -o.number(2, 1);
            moveLine(o.number(2, 0), o.number(2, 1));
            break;
        case Op::SetTextMatrix:
            textMatrix_ = lineMatrix_ = Matrix{o.number(6, 0), o.number(6, 1), o.number(6, 2),
                                               o.number(6, 3), o.number(6, 4), o.number(6, 5)};
            break;
        case Op::NextLine:
            moveLine(0, -ts.leading);
            break;
        case Op::Show:
            showString(o.last(1, 0).text);
            break;
        case Op::ShowSpaced:
            showSpacedArray(o.last(1, 0).value);
            break;
        case Op::NextLineShow:
            moveLine(0, -ts.leading);
            showString(o.last(1, 0).text);
            break;
        case Op::SpacedLineShow:
            ts.wordSpacing = o.number(3, 0);
            ts.charSpacing = o.number(3, 1);
            moveLine(0, -ts.leading);
            showString(o.last(3, 2).text);
            break;
        case Op::DrawXObject:
            drawXObject(o.last(1, 0).text, resources);
            break;
    }
}

void ContentInterpreter::save() {
    if (saved_.size() >= limits::kMaxSavedStates) {
        ++ignoredSaves_;
        return;
    }
    saved_.push_back(state_);
}

void ContentInterpreter::restore() {
    if (ignoredSaves_ > 0) {
        --ignoredSaves_;
        return;
    }
    if (saved_.size() <= savedFloor_) return;
    state_ = saved_.back();
    saved_.pop_back();
}

void ContentInterpreter::moveLine(double tx, double ty) {
    lineMatrix_ = Matrix::translation(tx, ty) * lineMatrix_;
    textMatrix_ = lineMatrix_;
}

void ContentInterpreter::showString(const std::string& bytes) {
    // Copies of the state, kept in registers: stores to the glyph list could otherwise alias them.
    const TextState ts = state_.text;
    const PdfFont* font = ts.font;
    if (!font || bytes.empty()) return;
    const bool vertical = font->isVertical();
    // Only the translation changes from glyph to glyph: moving the text matrix by (dx, dy) in text
    // space moves the rendering matrix by (dx, dy) through the text matrix and CTM.
    Matrix text = textMatrix_;
    const Matrix toPage = text * state_.ctm;
    GlyphRun run;
    run.font = font;
    run.vertical = vertical;
    run.trm = Matrix{ts.fontSize * ts.scale, 0, 0, ts.fontSize, 0, ts.rise} * toPage;
    double e = run.trm.e, f = run.trm.f;
    // A string shows at most one glyph per byte.
    if (glyphs_.size() < bytes.size()) glyphs_.resize(bytes.size());
    ShownGlyph* const glyphs = glyphs_.data();
    size_t count = 0;
    // Moves past a glyph of the given advance and spacing, in text space and on the page.
    auto advance = [&](const ShownGlyph& glyph, double spacing) {
        const double dx = vertical ? 0 : (glyph.width * ts.fontSize + spacing) * ts.scale;
        const double dy = vertical ? glyph.verticalAdvance * ts.fontSize + spacing : 0;
        const Matrix::Point inText = text.applyVector(dx, dy), onPage = toPage.applyVector(dx, dy);
        text.e += inText.x;
        text.f += inText.y;
        e += onPage.x;
        f += onPage.y;
    };
    if (const PdfFont::ByteTables tables = font->byteTables(); tables.codes && !vertical) {
        // One byte, one code: read from the font's tables without a call per byte.
        for (const char byte : bytes) {
            const auto b = static_cast<unsigned char>(byte);
            ShownGlyph& glyph = glyphs[count++];
            glyph.code = &tables.codes[b];
            glyph.byte = b;
            glyph.width = tables.widths[b];
            glyph.e = e;
            glyph.f = f;
            advance(glyph, ts.charSpacing + (b == ' ' ? ts.wordSpacing : 0));
        }
    } else {
        // Codes of several bytes are kept until the run is handed over.
        codes_.clear();
        for (size_t pos = 0; pos < bytes.size();) {
            const FontCode& code = codes_.emplace_back(font->nextCode(bytes, pos));
            pos += std::clamp<size_t>(code.bytes, 1, bytes.size() - pos);
            ShownGlyph& glyph = glyphs[count++];
            glyph.byte = -1;
            glyph.width = font->width(code.cid);
            glyph.verticalAdvance = vertical ? font->verticalAdvance(code.cid) : 0;
            glyph.e = e;
            glyph.f = f;
            advance(glyph, ts.charSpacing + (font->isWordSpace(code) ? ts.wordSpacing : 0));
        }
        for (size_t i = 0; i < count; ++i)
            glyphs[i].code = &codes_[i];
    }
    textMatrix_ = text;
    run.glyphs = glyphs;
    run.count = count;
    sink_.showGlyphs(run);
}

void ContentInterpreter::showSpacedArray(const CPdfObject& array) {
    const CPdfArray& items = *array.getArray();
    for (size_t i = 0; i < items.size(); ++i) {
        CPdfObject item = items.atRaw(i);
        if (item.isString()) {
            showString(item.getText());
        } else if (item.isNum()) {
            const TextState& ts = state_.text;
            double shift = -item.getNum() / 1000 * ts.fontSize;
            bool vertical = ts.font && ts.font->isVertical();
            textMatrix_ =
                (vertical ? Matrix::translation(0, shift) : Matrix::translation(shift * ts.scale, 0)) *
                textMatrix_;
        }
    }
}

void ContentInterpreter::drawXObject(const std::string& name, const CPdfObject& resources) {
    CPdfObject xobjects = resourceCategory(resources, "XObject");
    if (!xobjects.isDict()) return;
    CPdfObject raw = xobjects.getDict()->getRaw(name);
    if (!raw.isRef()) return;  // a stream is always an indirect object
    const int32_t number = raw.getRefNum();
    if (static_cast<int>(formsDrawing_.size()) >= limits::kMaxFormDepth ||
        std::find(formsDrawing_.begin(), formsDrawing_.end(), number) != formsDrawing_.end())
        return;
    CPdfObject form = raw.resolve(table_);
    if (!form.isStream()) return;
    std::shared_ptr<CPdfDict> dict = form.getStream()->dictionary();
    if (!dict || !dict->get("Subtype").isName("Form")) return;
    CPdfObject formResources = dict->get("Resources");
    if (!formResources.isDict()) formResources = resources;

    // The form draws in a graphics state of its own; what it leaves on the stack is dropped.
    const GraphicsState outerState = state_;
    const size_t outerSaved = saved_.size(), outerFloor = savedFloor_, outerIgnored = ignoredSaves_;
    const Matrix outerText = textMatrix_, outerLine = lineMatrix_;
    state_.ctm = matrixFromArray(dict->get("Matrix")) * state_.ctm;
    savedFloor_ = outerSaved;
    ignoredSaves_ = 0;
    formsDrawing_.push_back(number);
    runContent(form, formResources);
    formsDrawing_.pop_back();
    saved_.resize(outerSaved);
    savedFloor_ = outerFloor;
    ignoredSaves_ = outerIgnored;
    state_ = outerState;
    textMatrix_ = outerText;
    lineMatrix_ = outerLine;
}

}  // namespace quillon
