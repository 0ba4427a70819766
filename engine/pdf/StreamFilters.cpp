/*
 * Wraps a stream region in the decoder its dictionary asks for. applyStreamFilters takes the
 * filter and its parameters, under full or abbreviated keys. makeDecoder turns a Flate name plus
 * parameters into a Flate stream with predictor settings.
 */
#include "engine/pdf/StreamFilters.h"

#include "engine/pdf/FlateStream.h"
#include "engine/pdf/PdfArray.h"
#include "engine/pdf/PdfDict.h"

namespace quillon {

namespace {

// A missing or non-integer entry gives the fallback.
int intEntry(const CPdfDict& dict, const char* key, int fallback) {
    CPdfObject value = dict.get(key);
    return value.isInt() ? value.getInt() : fallback;
}

std::shared_ptr<CPdfStream> makeDecoder(const std::string& name, std::shared_ptr<CPdfStream> region,
                                        const CPdfObject& params) {
    if (name != "FlateDecode" && name != "Fl") return nullptr;
    CRowPredictor::Params p;
    if (params.isDict()) {
        const CPdfDict& d = *params.getDict();
        p.predictor = intEntry(d, "Predictor", 1);
        p.columns = intEntry(d, "Columns", 1);
        p.colors = intEntry(d, "Colors", 1);
        p.bitsPerComponent = intEntry(d, "BitsPerComponent", 8);
    }
    return CFlateStream::create(std::move(region), p);
}

}  // namespace

std::shared_ptr<CPdfStream> applyStreamFilters(std::shared_ptr<CPdfStream> region, const CPdfDict& dict) {
    CPdfObject filter = dict.get("Filter");
    // Abbreviated keys are consulted only when the full key is absent.
    if (filter.isNull()) filter = dict.get("F");
    CPdfObject params = dict.get("DecodeParms");
    if (params.isNull()) params = dict.get("DP");

    if (filter.isNull()) return region;
    if (filter.isName()) return makeDecoder(filter.getText(), std::move(region), params);
    // Filter arrays of any other length, including empty ones, fall through to nothing. Parameters
    // that are not a dictionary leave the predictor defaults.
    if (filter.isArray() && filter.getArray()->size() == 1) {
        CPdfObject only = filter.getArray()->at(0);
        // A one-element filter array usually comes with a one-element parameter array.
        if (params.isArray() && params.getArray()->size() == 1) params = params.getArray()->at(0);
        if (only.isName()) return makeDecoder(only.getText(), std::move(region), params);
    }
    return nullptr;
}

}  // namespace quillon
