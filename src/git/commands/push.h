#pragma once
// Pushing the current branch, and force-pushing it with a lease.
//
// Both send the current branch where a plain "git push" would under the
// user's configuration, and refuse where git would. They name the remote and
// both full refs on the command line, so that push.default=matching, wildcard
// remote.<name>.push mappings and push.followTags can never add other refs to
// the push: only the current branch's destination moves.

#include <expected>
#include <optional>
#include <string>

#include "git/commands/command_result.h"

namespace git::commands {

// Pushes the current branch to its push destination; a branch without an
// upstream goes to the same-named branch of its push remote ("origin" unless
// remote.pushDefault names another), which then becomes the upstream. A push
// git would refuse is a failure that says why, with nothing sent; refusals by
// the remote are classified as remote failures; a push never answers a conflict.
std::expected<CommandResult, std::string> push_sync(std::string repo_path);

// Overwrites the push destination with the current branch, leased on
// `expected_hash` (the full hash of the destination that the window showed)
// or, without one, on the destination's remote-tracking value: git refuses
// when the remote branch is anywhere else.
std::expected<CommandResult, std::string> force_push_sync(std::string repo_path,
                                                          std::optional<std::string> expected_hash = std::nullopt);

}  // namespace git::commands
