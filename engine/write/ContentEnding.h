#pragma once

#include <string>
#include <string_view>

namespace quillon {

// What a page's content leaves behind when it ends, as far as drawing more after it is concerned:
// how many more "Q" than "q" it runs at its worst point, how deep in saved states it ends, whether a
// text object, a literal string or a comment is still open. Inline image data, strings, names and
// comments are skipped as a reader skips them, so an operator inside them does not count.
struct ContentEnding {
    int deficit = 0;         // the most restores beyond the saves at any point
    int depth = 0;           // saves less restores at the end (may be below zero)
    bool inText = false;     // BT without its ET
    int openParens = 0;      // an unfinished literal string, with this many "(" to close
    bool inComment = false;  // a comment runs to the end without a line end

    // The content needs nothing more than one "q" before it and one "Q" after it.
    bool plain() const { return deficit == 0 && depth == 0 && !inText && openParens == 0 && !inComment; }
    // What goes before the content: one "q" for the stamp and one for every restore it runs beyond its
    // saves, so that none of them can undo the stamp's own save.
    std::string prologue() const;
    // What goes after it so that the state is the page's initial one again: the open comment, string
    // and text object closed, and every save undone.
    std::string epilogue() const;
};

// Scans a page's content: its content streams in order, joined by line ends.
ContentEnding scanContentEnding(std::string_view content);

}  // namespace quillon
