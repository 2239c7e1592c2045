#pragma once
// Reverting back to a commit: every commit after it, up to HEAD, is undone by
// a new revert commit, so history is kept. Also the shared commit counter.

#include <cstdint>
#include <expected>
#include <string>

#include "git/commands/command_result.h"

namespace git::commands {

inline constexpr const char* kNotInHistoryText =
    "that commit isn't in your current branch's history, so there's nothing to revert to.";
inline constexpr const char* kAlreadyCurrentText = "that's already the current commit, nothing to revert.";

// "rev-list --count" of `range`: git's standard error, unchanged, when git
// fails; 0 when the output is not an unsigned 32-bit number. A range starting
// with "-" is refused before git runs.
std::expected<std::uint32_t, std::string> rev_list_count(const std::string& repo_path, const std::string& range);

// Reverts `target`..HEAD in one run. Refuses a target that is not an
// ancestor of HEAD or is HEAD itself; stops paused on a conflict; backs any
// other failure out and says whether that worked.
std::expected<CommandResult, std::string> revert_to_commit_sync(std::string repo_path, std::string target);

}  // namespace git::commands
