#pragma once
// The upstream that the current branch tracks, and the remote label that
// pull, push and force push show for it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace git::commands {

// git's short name of the current branch's upstream ("origin/main"), or none
// when there is none or git cannot be run. Never fails.
std::optional<std::string> upstream_ref(const std::string& repo_path);

// The names of the configured remotes, as "git remote" lists them; none when
// git cannot tell. Never fails.
std::vector<std::string> configured_remotes(const std::string& repo_path);

// The upstream's short name, or "origin" without one.
std::string remote_label(const std::optional<std::string>& upstream);

// A commit count printed by git: trimmed, decimal digits with an optional
// leading "+"; anything else, nothing, or more than 32 bits reads as 0.
std::uint32_t read_count_or_zero(std::string_view text);

}  // namespace git::commands
