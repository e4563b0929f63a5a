// console_lines.h - text broken into the lines of an 80-column console
// window, for what kelora-check and kelora-report say in one: at spaces
// only, a number kept with its unit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelora {

// The console's width less one: a line that fills the last column makes
// the Windows console wrap before the line end, leaving a blank line.
inline constexpr std::size_t kConsoleColumns = 79;

// The columns the text takes: one per UTF-8 character, and one per byte
// that is no part of a UTF-8 character (a code page's letter).
std::size_t Columns(std::string_view text);

// Whether the space between two words must not break a line: a number and
// the unit after it ("2 ms", "-40 dBFS", "5.82 ms),", "44100 Hz").
bool KeptTogether(std::string_view word, std::string_view next);

// Text whose lines are broken to fit `columns` columns. A line breaks only
// where it has a space, never inside a word nor between a number and its
// unit, and its continuations keep its indent, or take two spaces when it
// has none. A word (or a number with its unit) wider than the line, such as
// a long path, goes on a line of its own and runs over rather than being
// split, so that it can be copied whole. A line that fits stays as it is,
// its spaces with it (a table's columns).
std::string FitToWidth(std::string_view text,
                       std::size_t columns = kConsoleColumns);

}  // namespace kelora
