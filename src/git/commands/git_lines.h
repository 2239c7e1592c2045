#pragma once
// Cutting git's output and repository files into lines without losing what
// the lines hold.

#include <string_view>
#include <vector>

namespace git::commands {

// Splits at line feeds; a carriage return directly before a line feed goes
// with it. The piece after the last line feed is a line when it is not empty,
// and a carriage return at its end stays. Nothing is trimmed.
std::vector<std::string_view> split_lines(std::string_view text);

// Splits "-z" output at NUL bytes: the records between them, an empty one
// inside kept; the piece after the last NUL is a record when it is not empty.
std::vector<std::string_view> split_nul(std::string_view text);

}  // namespace git::commands
