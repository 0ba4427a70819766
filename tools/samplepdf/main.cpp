// samplepdf: writes the sample PDF that the project ships (samples/sample.pdf).
// Usage: samplepdf <output.pdf>

#include <cstdio>
#include <exception>
#include <fstream>

#include "tools/samplepdf/SampleDocument.h"

// Returns 2 for wrong usage and 1 for build or write failures.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.pdf>\n", argv[0]);
        return 2;
    }
    try {
        const std::string bytes = quillon::samplepdf::buildSampleDocument();
        // Binary mode keeps newlines and offsets byte-exact, so the xref offsets stay valid.
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // close flushes the stream, so a failed write shows up in the state checked next.
        out.close();
        if (!out) {
            std::fprintf(stderr, "samplepdf: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "samplepdf: %s\n", e.what());
        return 1;
    }
    return 0;
}
