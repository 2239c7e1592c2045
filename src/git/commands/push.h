#pragma once
// Pushing the current branch, and force-pushing it with a lease.
//
// Both name the remote and the one branch on the command line, so that
// push.default, remote.<name>.push and push.followTags can never add other
// refs to the push: only the current branch's counterpart on the remote moves.

#include <expected>
#include <optional>
#include <string>

#include "git/commands/command_result.h"

namespace git::commands {

// Pushes the current branch to its upstream; without one, to the branch of
// the same name on "origin", which then becomes the upstream. Refusals are
// classified as remote failures; a push never answers a conflict.
std::expected<CommandResult, std::string> push_sync(std::string repo_path);

// Overwrites the upstream's branch on the remote with the current branch,
// leased on `expected_hash` (the full hash of the upstream that the window
// showed) or, without one, on the upstream's remote-tracking value: git
// refuses when the remote branch is anywhere else.
std::expected<CommandResult, std::string> force_push_sync(std::string repo_path,
                                                          std::optional<std::string> expected_hash = std::nullopt);

}  // namespace git::commands
