#pragma once
// Reading a commit count that git printed.

#include <cstdint>
#include <optional>
#include <string_view>

namespace git::commands {

// Trimmed, decimal digits with at most one leading "+", within 32 bits;
// anything else is nothing.
std::optional<std::uint32_t> parse_count(std::string_view text);

}  // namespace git::commands
