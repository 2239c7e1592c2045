#pragma once
// Ending a merge, rebase or revert that git paused on a conflict: going on
// once every conflicted file is staged, or giving the operation up.

#include <expected>
#include <string>

#include "git/commands/command_result.h"

namespace git::commands {

// Each answers a conflict record, with nothing run, while unmerged paths
// remain; otherwise runs git's own continuation without an editor. Success
// carries `after` (HEAD's short hash), `branch` (read before the run; for a
// rebase the branch being rebased), `continued` true and, as far as git's
// files tell, `before` (short hash of where the branch stood before the
// operation began), `commits` (merged in, replayed, or revert commits made)
// and `target` (merge and rebase); a merge also `fastForward` false.
// After a failed run a rebase or revert that stopped on its next commit
// answers the new conflict; anything else is a failure with git's message.
std::expected<CommandResult, std::string> continue_merge_sync(std::string repo_path);
std::expected<CommandResult, std::string> continue_rebase_sync(std::string repo_path);
std::expected<CommandResult, std::string> continue_revert_sync(std::string repo_path);

// git's "--abort" of each; git's standard error when there is nothing to abort.
std::expected<void, std::string> abort_merge_sync(std::string repo_path);
std::expected<void, std::string> abort_rebase_sync(std::string repo_path);
std::expected<void, std::string> abort_revert_sync(std::string repo_path);

}  // namespace git::commands
