#pragma once
// Cloning a remote into a new folder beneath a destination of the user's choice.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "git/repo_access.h"

namespace git {

// The new folder's name for a trimmed URL: the last path segment after any
// ":" with one ".git" removed; "repository" when nothing is left.
std::string clone_folder_name(std::string_view url);

// Clones into `destination_dir`/<derived name> and opens the result. A clone
// that fails or times out leaves no folder behind.
std::expected<RepoInfo, std::string> clone_repo_sync(std::string url, std::string destination_dir);

// The same with a chosen time-out, for callers that cannot wait five minutes.
std::expected<RepoInfo, std::string> clone_repo_within(std::string url, std::string destination_dir,
                                                       std::uint64_t timeout_secs);

}  // namespace git
