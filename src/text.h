#pragma once
// Small text helpers shared by the back end.

#include <string>
#include <string_view>
#include <vector>

namespace text {

// Removes characters with the Unicode White_Space property at both ends.
std::string trim(std::string_view s);

// The byte length of the White_Space character starting at s[i], or 0.
std::size_t white_space_length(std::string_view s, std::size_t i);

// Splits on line feeds, dropping one trailing carriage return from each line.
// A final line feed does not make an empty last line.
std::vector<std::string> lines(std::string_view s);

// Replaces every invalid UTF-8 sequence with U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

// "message (os error N)" for an errno value.
std::string os_error(int errnum);

}  // namespace text
