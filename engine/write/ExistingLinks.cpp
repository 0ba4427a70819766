/*
 * Goes through each page record, reads the page dictionary from the cross-reference table, and
 * turns each Link annotation in its /Annots that has a target into an ExistingLink. Bad page
 * numbers, missing dictionaries, non-dictionary annotations and links without a target are passed
 * over.
 */
#include "engine/write/ExistingLinks.h"

#include <strings.h>

#include "engine/pdf/PageList.h"
#include "engine/pdf/PdfArray.h"
#include "engine/pdf/PdfDict.h"
#include "engine/pdf/PdfDocument.h"
#include "engine/pdf/XrefTable.h"

namespace quillon {

std::string linkTarget(const CPdfDict& annot) {
    CPdfObject action = annot.get("A");
    if (!action.isDict()) return {};
    std::string target;
    CPdfObject uri = action.getDict()->get("URI");
    // When both are present, F replaces URI. A filespec dictionary without a UF string keeps the
    // URI.
    if (uri.isString()) target = uri.getText();
    CPdfObject file = action.getDict()->get("F");
    if (file.isString()) {
        target = file.getText();
    } else if (file.isDict()) {
        CPdfObject uf = file.getDict()->get("UF");
        if (uf.isString()) target = uf.getText();
    }
    return target;
}

std::vector<ExistingLink> collectLinks(CPdfDocument& doc) {
    std::vector<ExistingLink> links;
    CXrefTable& xref = doc.xref();
    for (const CPageRecord& page : doc.pageList().pages()) {
        // Page records whose object number lies outside the table are skipped.
        if (page.objectNumber <= 0 || page.objectNumber >= xref.size()) continue;
        CPdfObject dict = xref.readObject(
            page.objectNumber,
            xref.entries()[page.objectNumber].type == 2 ? 0 : xref.entries()[page.objectNumber].generation);
        if (!dict.isDict()) continue;
        CPdfObject annots = dict.getDict()->get("Annots");
        if (!annots.isArray()) continue;
        const CPdfArray& array = *annots.getArray();
        for (size_t i = 0; i < array.size(); ++i) {
            // The raw entry tells whether the annotation is a reference, which gives its object
            // number, or a dictionary written inline, which gives 0.
            CPdfObject raw = array.atRaw(i);
            CPdfObject annot = array.at(i);
            if (!annot.isDict()) continue;
            CPdfObject subtype = annot.getDict()->get("Subtype");
            if (!subtype.isName() || strcasecmp(subtype.getText().c_str(), "Link") != 0) continue;
            ExistingLink link;
            link.target = linkTarget(*annot.getDict());
            if (link.target.empty()) continue;
            CPdfObject rect = annot.getDict()->get("Rect");
            if (rect.isArray()) {
                float* corners[] = {&link.x0, &link.y0, &link.x1, &link.y1};
                // The first four numbers are taken and other entries skipped. [10 20 /x 30] gives
                // x0=10, y0=20, x1=30, and y1 keeps 0.
                for (size_t k = 0, n = 0; k < rect.getArray()->size() && n < 4; ++k) {
                    CPdfObject v = rect.getArray()->at(k);
                    if (v.isNum()) *corners[n++] = static_cast<float>(v.getNum());
                }
            }
            link.number = raw.isRef() ? raw.getRefNum() : 0;
            link.page = page.pageNumber;
            links.push_back(std::move(link));
        }
    }
    return links;
}

}  // namespace quillon
