// The corpus of real PDF files and its manifest (MANIFEST.tsv: one row per file, with what qpdf said
// of it when the file was added).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quillon::corpus {

struct ManifestRow {
    std::string file;
    std::string qpdfCheck;  // "ok", "warnings", "damaged-recovered-with-warnings" or "error"
    std::string features;   // "; "-separated, e.g. "encrypted(R4,AESv2,128-bit)"

    // qpdf read the file without reconstructing it: "ok" (exit code 0) or "warnings" (exit code 3
    // without "file is damaged"). Files that qpdf had to repair, and files it refused, are damaged.
    bool acceptedByQpdf() const { return qpdfCheck == "ok" || qpdfCheck == "warnings"; }
    bool encrypted() const { return features.find("encrypted(") != std::string::npos; }
    std::string path() const;
};

// Test output names a row by its file.
void PrintTo(const ManifestRow& row, std::ostream* out);

std::string corpusDir();
// The rows of the manifest; empty when it cannot be read.
std::vector<ManifestRow> readManifest();
// The names of the PDF files in the corpus folder, sorted.
std::vector<std::string> pdfFilesInCorpus();

}  // namespace quillon::corpus
