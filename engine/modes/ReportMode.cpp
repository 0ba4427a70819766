/*
 * Produces the link report. Pages are copied unchanged. After the output is finished, `finish`
 * collects the document's links and reads the text under each link in the range from its own
 * page's characters. It then writes one line per link to the report file, decoding targets with
 * `pdfTextToUtf8`.
 */
#include "engine/modes/ReportMode.h"

#include <algorithm>
#include <map>

#include "engine/text/Windows1252.h"
#include "engine/write/OutputFile.h"

namespace quillon {

namespace {

// How far outside a link's rectangle a character's centre may lie and still be under it.
constexpr double kUnderMargin = 1;

}  // namespace

std::string pdfTextToUtf8(std::string_view bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
        static_cast<unsigned char>(bytes[1]) == 0xFF) {
        std::string out;
        // Each pass reads one UTF-16BE unit; an odd last byte is dropped. For example, FE FF 00 41
        // gives U+0041.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            char32_t unit =
                (static_cast<unsigned char>(bytes[i]) << 8) | static_cast<unsigned char>(bytes[i + 1]);
            // A high surrogate followed by a low one is combined: D83D DE00 gives 0x10000 + (0x3D
            // << 10) + 0x200 = 0x1F600. An unpaired surrogate is appended as it stands.
            if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
                const char32_t low = (static_cast<unsigned char>(bytes[i + 2]) << 8) |
                                     static_cast<unsigned char>(bytes[i + 3]);
                if (low >= 0xDC00 && low < 0xE000) {
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            appendUtf8(out, unit);
        }
        return out;
    }
    if (isValidUtf8(bytes)) return std::string(bytes);
    return windows1252ToUtf8(bytes);
}

std::string textUnderLink(std::span<const CharRecord> records, const ExistingLink& link) {
    std::string text;
    for (const CharRecord& r : records) {
        if (r.page != link.page) continue;
        // The centre of the box decides, so a character counts when its middle lies inside. With
        // `kUnderMargin` 1, a centre at left − 0.5 still counts.
        const double cx = (r.x0() + r.x1()) / 2, cy = (r.y0() + r.y1()) / 2;
        if (cx < link.left() - kUnderMargin || cx > link.right() + kUnderMargin ||
            cy < link.bottom() - kUnderMargin || cy > link.top() + kUnderMargin)
            continue;
        // The Unicode value is preferred, with the byte read as Windows-1252 as a fallback; a
        // record with neither adds nothing.
        if (r.unicode != 0)
            appendUtf8(text, r.unicode);
        else if (r.ch != 0)
            text += windows1252ToUtf8(std::string(1, static_cast<char>(r.ch)));
        else
            continue;
        // Checked after every character, so spaces before the first other character never stay,
        // while later spaces do.
        if (text == " ") text.clear();  // leading spaces are dropped
    }
    return text;
}

std::string reportText(const std::vector<ExistingLink>& links, int32_t first, int32_t last) {
    std::string report;
    for (const ExistingLink& link : links) {
        if (link.page < first || link.page > last) continue;
        // The target is a raw PDF string and is decoded here; the text was already set as UTF-8 by
        // `finish`.
        report +=
            std::to_string(link.page) + " | " + link.text + " | " + pdfTextToUtf8(link.target) + " \r\n";
    }
    return report;
}

void ReportMode::writePage(JobContext& job, int32_t num, int32_t, const std::string& text) {
    job.writer->copyObject(num, text);
}

void ReportMode::finish(JobContext& job) {
    std::vector<ExistingLink>& links = job.links();
    std::map<int32_t, std::vector<ExistingLink*>> linksOfPage;
    // Pointers into `links` stay valid because the vector is not resized while they are used.
    for (ExistingLink& link : links)
        if (job.inRange(link.page)) linksOfPage[link.page].push_back(&link);
    if (!linksOfPage.empty()) {
        // A page at a time: the text under a link is read from its own page's records.
        job.scanWindows(0, [&](const std::vector<CharRecord>& page) {
            auto found = linksOfPage.find(page.front().page);
            if (found == linksOfPage.end()) return;
            for (ExistingLink* link : found->second)
                link->text = textUnderLink(page, *link);
        });
    }
    COutputFile report(job.settings.strReportFilename);
    report.write(reportText(links, job.settings.startPage, job.settings.endPage));
    // The report is committed even when it is empty.
    report.commit();
}

}  // namespace quillon
