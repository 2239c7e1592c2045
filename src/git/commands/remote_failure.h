#pragma once
// The failed record of a pull, push or force push, classified from git's
// standard error.

#include <string>

#include "git/commands/command_result.h"

namespace git::commands {

// `remote` is the label reported in `data`: the upstream as "remote/branch",
// or a bare remote name. A push refused as not a fast-forward also tells
// whether the local branch was moved back past the remote's tip (`rewound`),
// which takes up to two more git runs. Never fails.
CommandResult from_remote_failure(const std::string& repo_path, std::string command, const std::string& stderr_text,
                                  const std::string& remote);

// Whether the remote branch's tip is a commit that HEAD has pointed to before.
// Any failure on the way answers false.
bool remote_tip_in_head_reflog(const std::string& repo_path, const std::string& remote);

}  // namespace git::commands
