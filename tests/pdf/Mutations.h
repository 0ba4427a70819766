// Deterministic damage to a PDF file's bytes: every run makes the same variants.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::mutations {

struct Variant {
    std::string name;
    std::string bytes;
};

// The file cut at `count` points spread over its length and just before its end; and the same cuts
// followed by the file's last KiB (its trailer and cross-reference data).
std::vector<Variant> truncations(const std::string& bytes, int count);
// `count` variants with one bit flipped each, at positions chosen by `seed`.
std::vector<Variant> bitFlips(const std::string& bytes, int count, uint32_t seed);
// `count` variants with a run of 1 to 64 bytes overwritten (random bytes, or one byte that matters to
// the syntax repeated).
std::vector<Variant> byteRuns(const std::string& bytes, int count, uint32_t seed);
// Corruptions aimed at the reader's limits: huge sizes and counts, deep nesting, Prev loops, object
// streams that hold themselves, Lengths that are their own stream, predictor parameters out of
// bounds. Only those that find their target in the file are made.
std::vector<Variant> targeted(const std::string& bytes);

}  // namespace quillon::mutations
