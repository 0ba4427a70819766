/*
 * Reads a font descriptor into a FontDescriptor record, then copies that record into a PdfFont.
 * The embedded program is taken from the first of /FontFile, /FontFile2 and /FontFile3 that holds
 * an indirect reference, and it is checked against the font's kind. A /FontFile3 is opened to read
 * its stream's /Subtype, which may refine the kind. A mismatch throws at once, and the fields read
 * before it stay in the record.
 */
#include "engine/text/fonts/FontDescriptor.h"

#include "engine/pdf/PdfArray.h"
#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfException.h"
#include "engine/pdf/PdfStream.h"

namespace quillon {

namespace {

constexpr const char* kMismatch = "Mismatch between font type and embedded font file";
constexpr const char* kUnknownType = "Unknown embedded font type";

void require(bool ok) {
    if (!ok) throw CPdfException(kMismatch);
}

// /FontFile3: the program's own /Subtype says what it is.
void readFontFile3(const CPdfDict& dict, FontDescriptor& d) {
    CPdfObject stream = dict.get("FontFile3");
    if (!stream.isStream() || !stream.getStream()) {
        // The reference is cleared before throwing so the record holds no reference to a
        // non-stream.
        d.embeddedFont = CPdfObject();
        throw CPdfException("Embedded font file is not a stream");
    }
    auto streamDict = stream.getStream()->dictionary();
    // A stream without a dictionary gives a null subtype, which is reported as an unknown type.
    CPdfObject subtype = streamDict ? streamDict->get("Subtype") : CPdfObject::makeNull();
    if (!subtype.isName()) throw CPdfException(kUnknownType);
    const std::string& type = subtype.getText();
    if (type == "Type1") {
        require(d.kind == FontKind::Type1);
    } else if (type == "Type1C") {
        require(d.kind == FontKind::Type1 || d.kind == FontKind::Type1C);
        d.kind = FontKind::Type1C;
    } else if (type == "TrueType") {
        require(d.kind == FontKind::TrueType);
    } else if (type == "CIDFontType0C") {
        require(d.kind == FontKind::CIDType0);
        d.kind = FontKind::CIDType0C;
    } else if (type != "OpenType") {
        // OpenType programs (PDF 1.6) suit every kind; they are never read.
        throw CPdfException(kUnknownType);
    }
}

}  // namespace

void readFontDescriptor(const CPdfObject& descriptor, FontDescriptor& d) {
    if (!descriptor.isDict() || !descriptor.getDict()) return;
    const CPdfDict& dict = *descriptor.getDict();

    if (CPdfObject flags = dict.get("Flags"); flags.isInt()) d.flags = static_cast<uint32_t>(flags.getInt());
    if (CPdfObject name = dict.get("FontName"); name.isName()) d.fontName = name.getText();

    // Only an indirect reference counts as an embedded program; a direct value under /FontFile is
    // ignored.
    if (CPdfObject file = dict.getRaw("FontFile"); file.isRef()) {
        require(d.kind == FontKind::Type1);
        d.embeddedFont = file;
    }
    // /FontFile2 and /FontFile3 are consulted only while no program has been found, so /FontFile
    // takes precedence over both.
    if (CPdfObject file = dict.getRaw("FontFile2"); d.embeddedFont.isNone() && file.isRef()) {
        require(d.kind == FontKind::TrueType || d.kind == FontKind::CIDTrueType);
        d.embeddedFont = file;
    }
    if (CPdfObject file = dict.getRaw("FontFile3"); d.embeddedFont.isNone() && file.isRef()) {
        d.embeddedFont = file;
        readFontFile3(dict, d);
    }

    if (CPdfObject width = dict.get("MissingWidth"); width.isNum()) d.missingWidth = width.getNum();
    if (CPdfObject ascent = dict.get("Ascent"); ascent.isNum() && ascent.getNum() != 0)
        d.ascent = ascent.getNum() * 0.001;
    if (CPdfObject descent = dict.get("Descent"); descent.isNum() && descent.getNum() != 0) {
        d.descent = descent.getNum() * 0.001;
        // A descent written as a positive number, say 207, becomes -0.207, so a descent read here
        // is never positive.
        if (d.descent > 0) d.descent = -d.descent;
    }
    if (CPdfObject box = dict.get("FontBBox"); box.isArray()) {
        const CPdfArray& numbers = *box.getArray();
        for (size_t i = 0; i < 4 && i < numbers.size(); ++i) {
            if (CPdfObject n = numbers.at(i); n.isNum()) d.bbox[i] = n.getNum() * 0.001;
        }
    }
}

// Every field except embeddedFont is copied; the caller keeps that reference to read the program
// itself.
void PdfFont::applyDescriptor(const FontDescriptor& d) {
    kind_ = d.kind;
    flags_ = d.flags;
    missingWidth_ = d.missingWidth;
    ascent_ = d.ascent;
    descent_ = d.descent;
    bbox_ = d.bbox;
    embeddedFontName_ = d.fontName;
}

}  // namespace quillon
