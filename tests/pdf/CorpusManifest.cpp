/*
 * Reads the corpus manifest, a tab-separated file whose first line names its columns, into rows of
 * file, qpdf check and features, and builds each file's path under the corpus folder. If the
 * manifest cannot be opened, the first getline fails and no rows come back.
 */
#include "tests/pdf/CorpusManifest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/CorpusFiles.h"

namespace quillon::corpus {

std::string corpusDir() {
    return QUILLON_CORPUS_DIR;
}

void PrintTo(const ManifestRow& row, std::ostream* out) {
    *out << row.file;
}

std::string ManifestRow::path() const {
    return corpusDir() + "/" + file;
}

std::vector<ManifestRow> readManifest() {
    std::ifstream in(corpusDir() + "/MANIFEST.tsv");
    std::vector<ManifestRow> rows;
    std::string line;
    std::vector<std::string> header;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream fields(line);
        for (std::string cell; std::getline(fields, cell, '\t');)
            cells.push_back(cell);
        if (header.empty()) {
            header = cells;
            continue;
        }
        // Cells are found by header name, so the columns may stand in any order; a name missing
        // from the header, or a row shorter than the header, gives an empty cell.
        auto column = [&](const std::string& name) {
            auto it = std::find(header.begin(), header.end(), name);
            const size_t i = static_cast<size_t>(it - header.begin());
            return it != header.end() && i < cells.size() ? cells[i] : std::string();
        };
        // A blank line splits into no cells, so its file is empty and the row is skipped.
        if (column("file").empty()) continue;
        rows.push_back(ManifestRow{column("file"), column("qpdf_check"), column("features")});
    }
    return rows;
}

std::vector<std::string> pdfFilesInCorpus() {
    return testsupport::corpusPdfNames();
}

}  // namespace quillon::corpus
