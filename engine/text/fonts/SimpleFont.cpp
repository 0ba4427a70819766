/*
 * Builds a one-byte font from its dictionary in a fixed order: the name and standard-font
 * defaults, then the descriptor, the Type 3 matrix and box, the encoding, /ToUnicode, and finally
 * widths. The order matters because readEncoding uses the kind the descriptor may refine.
 * readWidths in turn uses the encoding's glyph names and the descriptor's flags and missing width.
 * After build, each of the 256 byte values has a prepared FontCode, width and glyph name, and the
 * lookups simply index these tables.
 */
#include "engine/text/fonts/SimpleFont.h"

#include "engine/pdf/PdfArray.h"
#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/PdfLimits.h"
#include "engine/text/FontAlias.h"
#include "engine/text/cmap/CharacterMapParser.h"
#include "engine/text/fonts/Encodings.h"
#include "engine/text/fonts/FontCodeUnicode.h"
#include "engine/text/fonts/FontDescriptor.h"
#include "engine/text/fonts/FontProgram.h"
#include "engine/text/fonts/StreamBytes.h"

namespace quillon {

namespace {

const GlyphNameTable& defaultEncodingOf(const StandardFont& font) {
    switch (font.encoding) {
        case StandardFontEncoding::Symbol:
            return encodingTable(BaseEncoding::Symbol);
        case StandardFontEncoding::ZapfDingbats:
            return encodingTable(BaseEncoding::ZapfDingbats);
        case StandardFontEncoding::Standard:
            break;
    }
    return encodingTable(BaseEncoding::Standard);
}

// The program of an embedded Type 1 or compact font, read for its name and encoding.
std::optional<FontProgramInfo> readProgram(const CPdfObject& reference, const CPdfDict& dict, FontKind kind) {
    // The reference is resolved with the font dictionary's table, and a non-stream target throws.
    // Only Type1C is parsed as a compact program; the other kind passed here, Type1, is parsed as
    // a Type 1 program.
    CPdfObject stream = reference.resolve(dict.table());
    if (!stream.isStream()) throw CPdfException("Embedded font file is not a stream");
    std::string bytes = readStreamBytes(stream, limits::kMaxFontProgramBytes);
    if (kind == FontKind::Type1C) return readCompactProgram(bytes);
    return readType1Program(bytes);
}

}  // namespace

std::shared_ptr<const SimpleFont> SimpleFont::build(std::string tag, int32_t objectNumber,
                                                    const CPdfDict& dict, FontKind kind) {
    std::shared_ptr<SimpleFont> font(new SimpleFont());
    font->tag_ = std::move(tag);
    font->objectNumber_ = objectNumber;
    font->kind_ = kind;

    // The name, through the alias table; a standard font gives the defaults of the metrics.
    if (CPdfObject base = dict.get("BaseFont"); base.isName()) font->name_ = base.getText();
    if (!font->name_.empty()) {
        if (auto standardName = aliasFontName(font->name_)) font->name_ = std::string(*standardName);
        font->standard_ = quillon::standardFont(font->name_);
    }
    FontDescriptor d;
    d.kind = kind;
    // Standard metrics are in 1000-unit glyph space and become text-space defaults that a
    // descriptor may still override; for example, ascent 718 gives 0.718.
    if (const StandardFont* standard = font->standard_) {
        d.ascent = standard->ascent * 0.001;
        d.descent = standard->descent * 0.001;
        for (size_t i = 0; i < 4; ++i)
            d.bbox[i] = standard->box[i] * 0.001;
    }
    readFontDescriptor(dict.get("FontDescriptor"), d);
    font->applyDescriptor(d);

    if (font->kind_ == FontKind::Type3) {
        // A Type 3 matrix starts at identity and is overwritten entry by entry, so a short
        // /FontMatrix keeps the identity values in its remaining places.
        font->fontMatrix_ = {1, 0, 0, 1, 0, 0};
        if (CPdfObject matrix = dict.get("FontMatrix"); matrix.isArray()) {
            for (size_t i = 0; i < 6 && i < matrix.getArray()->size(); ++i) {
                if (CPdfObject n = matrix.getArray()->at(i); n.isNum()) font->fontMatrix_[i] = n.getNum();
            }
        }
        if (CPdfObject box = dict.get("FontBBox"); box.isArray()) {
            for (size_t i = 0; i < 4 && i < box.getArray()->size(); ++i) {
                // Box values are stored as written, without the 0.001 factor, replacing those the
                // descriptor gave.
                if (CPdfObject n = box.getArray()->at(i); n.isNum()) font->bbox_[i] = n.getNum();
            }
        }
        if (CPdfObject procs = dict.get("CharProcs"); procs.isDict()) font->charProcs_ = procs;
        if (CPdfObject resources = dict.get("Resources"); resources.isDict()) font->resources_ = resources;
    }

    font->readEncoding(dict, d.embeddedFont);
    font->readToUnicode(dict);
    font->readWidths(dict);
    return font;
}

void SimpleFont::readEncoding(const CPdfDict& dict, const CPdfObject& embedded) {
    CPdfObject encoding = dict.get("Encoding");
    CPdfObject baseName = encoding;
    if (encoding.isDict()) baseName = encoding.getDict()->get("BaseEncoding");
    const GlyphNameTable* base = nullptr;
    if (baseName.isName()) {
        if (auto selected = encodingByName(baseName.getText())) {
            base = &encodingTable(*selected);
            hasEncoding_ = true;
            encodingName_ = baseName.getText();
        }
    }

    std::optional<std::array<std::string, 256>> programEncoding;
    // A program is opened only for Type1 or Type1C fonts that referenced one. Its name replaces
    // the descriptor's /FontName, while its encoding is used only when /Encoding named no known
    // base.
    if ((kind_ == FontKind::Type1 || kind_ == FontKind::Type1C) && !embedded.isNone()) {
        if (auto program = readProgram(embedded, dict, kind_)) {
            if (program->fontName) embeddedFontName_ = *program->fontName;
            if (!base && program->encoding) {
                programEncoding = std::move(program->encoding);
                encodingFromProgram_ = true;
            }
        }
    }

    if (programEncoding) {
        names_ = std::move(*programEncoding);
        // Codes the compact program leaves empty are filled from StandardEncoding, so an encoding
        // that names only code 65 still gets space at 32.
        if (kind_ == FontKind::Type1C) {
            const GlyphNameTable& standard = encodingTable(BaseEncoding::Standard);
            for (size_t code = 0; code < 256; ++code) {
                if (names_[code].empty() && standard[code]) names_[code] = standard[code];
            }
        }
    } else {
        // Without a named base, a standard font uses its built-in table, and the encoding is
        // recorded as StandardEncoding whichever table that is.
        if (!base && standard_) {
            base = &defaultEncodingOf(*standard_);
            hasEncoding_ = true;
            encodingName_ = "StandardEncoding";
        }
        // As a last resort, TrueType reads as WinAnsi and every other kind as Standard, without
        // setting hasEncoding_ or a name.
        if (!base)
            base =
                &encodingTable(kind_ == FontKind::TrueType ? BaseEncoding::WinAnsi : BaseEncoding::Standard);
        for (size_t code = 0; code < 256; ++code)
            names_[code] = (*base)[code] ? (*base)[code] : "";
    }

    if (!encoding.isDict()) return;
    CPdfObject differences = encoding.getDict()->get("Differences");
    if (!differences.isArray()) return;
    const CPdfArray& items = *differences.getArray();
    // A number sets the current code, and each name takes that code and then advances it. For
    // example, [32 /a /b 40 /c] puts a at 32, b at 33 and c at 40. A name at a code outside 0 to
    // 255 is dropped but still advances the code.
    int64_t code = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        CPdfObject item = items.at(i);
        if (item.isInt()) {
            code = item.getInt();
        } else if (item.isName()) {
            if (code >= 0 && code <= 255) names_[static_cast<size_t>(code)] = item.getText();
            ++code;
        } else {
            throw CPdfException("Wrong type in font encoding resource differences");
        }
    }
    hasEncoding_ = true;
}

void SimpleFont::readToUnicode(const CPdfDict& dict) {
    // Each code is first set to itself, so fonts without /ToUnicode still hand out their codes;
    // for that reason this step must run even when there is no map.
    for (uint32_t code = 0; code < 256; ++code) {
        codes_[code].bytes = 1;
        codes_[code].code = code;
        codes_[code].cid = code;
    }
    CPdfObject stream = dict.get("ToUnicode");
    if (!stream.isStream()) return;
    CharacterMap map;
    CharacterMapSyntax syntax;
    syntax.sourceBytes = 1;
    parseCharacterMap(readStreamBytes(stream, limits::kMaxCMapBytes), map, syntax);
    hasToUnicode_ = true;
    for (uint32_t code = 0; code < 256; ++code)
        putUnicode(codes_[code], map.unicode(1, code));
}

void SimpleFont::readWidths(const CPdfDict& dict) {
    // Every code starts at the missing width in text space; for example, /MissingWidth 250 gives
    // 0.25.
    widths_.fill(missingWidth_ * 0.001);
    CPdfObject widths = dict.get("Widths");
    if (widths.isArray()) {
        int64_t first = 0, last = 255;
        if (CPdfObject v = dict.get("FirstChar"); v.isInt()) first = v.getInt();
        if (CPdfObject v = dict.get("LastChar"); v.isInt()) last = v.getInt();
        // Out-of-range bounds fall back to 0 and 255. A short /Widths array lowers last: first 32
        // with 10 numbers gives last 41, and an empty array reads nothing.
        if (first < 0 || first > 255) first = 0;
        if (last < 0 || last > 255) last = 255;
        const CPdfArray& numbers = *widths.getArray();
        if (static_cast<int64_t>(numbers.size()) < last - first + 1)
            last = first + static_cast<int64_t>(numbers.size()) - 1;
        double scale = kind_ == FontKind::Type3 ? fontMatrix_[0] : 0.001;
        // Fixed pitch is assumed first and is cleared when any numeric width read differs from the
        // width stored at first.
        flags_ |= kFontFlagFixedPitch;
        for (int64_t code = first; code <= last; ++code) {
            CPdfObject n = numbers.at(static_cast<size_t>(code - first));
            if (!n.isNum()) continue;
            widths_[code] = n.getNum() * scale;
            if (widths_[code] != widths_[first]) flags_ &= ~kFontFlagFixedPitch;
        }
        return;
    }
    // Without /Widths, each named code takes its width from the standard metrics, or from a
    // substitute chosen by flags. Code 32 gets the space width first, so a name at 32 may replace
    // it.
    const StandardFont& metrics = standard_ ? *standard_ : standardSubstitute(flags_);
    if (auto space = standardGlyphWidth(metrics, "space")) widths_[32] = *space * 0.001;
    for (size_t code = 0; code < 256; ++code) {
        if (names_[code].empty()) continue;
        if (auto w = standardGlyphWidth(metrics, names_[code])) widths_[code] = *w * 0.001;
    }
}

FontCode SimpleFont::nextCode(std::string_view s, size_t pos) const {
    // The byte is cast to unsigned char so that bytes above 127 index 128 to 255 rather than a
    // negative position.
    return codes_[static_cast<unsigned char>(s[pos])];
}

double SimpleFont::width(uint32_t code) const {
    return code < 256 ? widths_[code] : 0.0;
}

const char* SimpleFont::glyphName(uint32_t code) const {
    if (code >= 256 || names_[code].empty()) return nullptr;
    return names_[code].c_str();
}

}  // namespace quillon
