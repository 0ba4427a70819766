#pragma once

#include <cstddef>
#include <cstdint>

// Bounds that keep hostile files from exhausting the stack, memory or time. Values beyond them are
// treated as damage, never as a reason to allocate or recurse further.
namespace quillon::limits {

// Nested arrays and dictionaries read by the parser; deeper nesting reads as an error object.
inline constexpr int kMaxNesting = 256;
// Highest object count a cross-reference section may declare (the format's own implementation limit);
// it also bounds the entries of all subsections of one cross-reference stream together.
inline constexpr int64_t kMaxObjectCount = 8'388'608;
// Nested object reads (a stream Length that is a reference, an object inside an object stream, ...).
inline constexpr int kMaxReadDepth = 32;
// Object reads that one read may set off (stream Lengths, filter parameters, object streams). Nested
// reads branch (an array of streams whose Lengths are references), so depth alone does not bound the
// work; beyond this the further reads are null.
inline constexpr int kMaxNestedReads = 256;
// Depth of a page tree, counted in Pages nodes from the root.
inline constexpr int kMaxPageTreeDepth = 256;
// Decoded size of one object stream held in memory for raw text access; one that inflates beyond it
// holds no objects. Real object streams are a few megabytes (65,000 objects in 13 MB); the bound
// keeps a decompression bomb's job below 256 MB.
inline constexpr int64_t kMaxObjStmBytes = int64_t{64} << 20;
// Object streams kept at once: parsed (objects are large in memory), and decoded as bytes (small).
// The decoded ones are kept beyond the last few while they hold less than kRawObjStmCacheBytes: a
// job reads the page tree's objects twice (parsed, then as raw text) and every object once more to
// copy it, and without them each pass decodes every object stream again.
inline constexpr size_t kObjStmCacheSlots = 4;
inline constexpr size_t kRawObjStmCacheSlots = 8;
inline constexpr int64_t kRawObjStmCacheBytes = int64_t{512} << 10;
// Decoded bytes of the object streams kept at once, however few; the oldest are dropped beyond it.
inline constexpr int64_t kMaxObjStmCacheBytes = int64_t{128} << 20;
// Decoded bytes of one page's content read to learn the state it leaves behind (for drawing a stamp
// after it); a larger content is taken to leave none.
inline constexpr int64_t kMaxContentScanBytes = int64_t{64} << 20;
// Row predictor parameters.
inline constexpr int kMaxPredictorColors = 32;
inline constexpr int kMaxPredictorColumns = 1 << 24;
inline constexpr int64_t kMaxPredictorLineBytes = int64_t{64} << 20;

// Content streams: graphics states saved by q and not yet restored (a deeper q is ignored along with
// its matching Q), form XObjects drawn inside one another, and operands kept for the next operator
// (older ones are dropped: no operator takes more).
inline constexpr size_t kMaxSavedStates = 1024;
inline constexpr int kMaxFormDepth = 32;
inline constexpr size_t kMaxKeptOperands = 8;

}  // namespace quillon::limits

// Fonts and character maps (the text layer).
namespace quillon::limits {

// Decoded bytes of one character map (a ToUnicode map or an embedded encoding) read into memory.
inline constexpr size_t kMaxCMapBytes = size_t{16} << 20;
// Mappings (single codes and ranges) one character map may hold; further ones are dropped.
inline constexpr size_t kMaxCMapMappings = size_t{1} << 20;
// Codespace ranges of one character map; further ones are dropped.
inline constexpr size_t kMaxCodespaceRanges = 256;
// Nested character maps reached through usecmap or /UseCMap.
inline constexpr int kMaxUseCMapDepth = 8;
// Decoded bytes of an embedded font program read for its name and encoding.
inline constexpr size_t kMaxFontProgramBytes = size_t{64} << 20;

}  // namespace quillon::limits
