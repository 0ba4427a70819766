// scan-pages [--page-at-a-time] FILE: scans every page of FILE for its characters, as a job does
// before matching, and prints the page and record counts and the memory the records took: the growth
// of the process's resident memory over the scan divided by the record count, beside the size of one
// record. With --page-at-a-time the pages are scanned as the matching modes scan them, each page's
// records dropped before the next: the scanner's own time, without the cost of holding every record.

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/pdf/PdfDocument.h"
#include "engine/pdf/PdfException.h"
#include "engine/text/TextScanner.h"

namespace {

// Current resident memory in kilobytes (from /proc/self/statm).
long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
    const bool pageAtATime = argc == 3 && std::string(argv[1]) == "--page-at-a-time";
    if (argc != 2 && !pageAtATime) {
        std::fprintf(stderr, "usage: scan-pages [--page-at-a-time] FILE\n");
        return 2;
    }
    const char* path = argv[argc - 1];
    try {
        quillon::CPdfDocument doc;
        doc.open(path);
        const long before = residentKb();
        std::vector<quillon::CharRecord> records;
        const int32_t pages = static_cast<int32_t>(doc.pageCount());
        size_t total = 0;
        if (pageAtATime) {
            quillon::scanPageWindows(doc, 1, pages, 0, [&](const std::vector<quillon::CharRecord>& page) {
                total += page.size();
            });
            std::printf("pages %d, records %zu, one page at a time\n", pages, total);
            return 0;
        }
        quillon::scanPages(doc, 1, pages, records);
        const long after = residentKb();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("pages %zu, records %zu, record size %zu bytes, list capacity %zu records\n",
                    doc.pageCount(), records.size(), sizeof(quillon::CharRecord), records.capacity());
        std::printf(
            "resident memory: %ld kB before the scan, %ld kB after, peak %ld kB; %.1f bytes per record\n",
            before, after, usage.ru_maxrss,
            records.empty() ? 0.0 : double(after - before) * 1024 / double(records.size()));
    } catch (const quillon::CPdfException& e) {
        std::fprintf(stderr, "scan-pages: %s: %s\n", path, e.message().c_str());
        return 1;
    }
    return 0;
}
