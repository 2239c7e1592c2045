#pragma once
// Counting the commits of a range, the shared counter of merge, rebase and
// reset and of their previews.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace git::commands {

// A count as git prints it: trimmed, decimal digits with at most one leading
// "+", within 32 bits; anything else is nothing.
std::optional<std::uint32_t> parse_count(std::string_view text);

// "rev-list --count" of the range. A failed run is git's standard error,
// unchanged; output that is not a count reads as 0.
std::expected<std::uint32_t, std::string> rev_list_count(const std::string& repo_path, const std::string& range);

}  // namespace git::commands
