#pragma once
// The failed record of a pull, push or force push, classified from git's
// standard error.

#include <optional>
#include <string>

#include "git/commands/command_result.h"

namespace git::commands {

// A branch on a remote: "team/a" and "refs/heads/main".
struct RemoteBranch {
  std::string remote;
  std::string ref;
};

// `remote` is the label reported in `data`: the remote branch as
// "remote/branch", or a bare remote name. `where` is the remote branch the run
// tried to update; without it, the label is read as a configured remote's
// name, "/", and a branch. A push refused as not a fast-forward also tells
// whether the local branch was moved back past the remote's tip (`rewound`)
// and, when it was, lists the commits the remote has that HEAD lacks
// (`remoteOnly`), which takes a few more git runs. A run that names a remote
// the repository doesn't have is a plain failure saying so. Never fails.
CommandResult from_remote_failure(const std::string& repo_path, std::string command, const std::string& stderr_text,
                                  const std::string& remote, const std::optional<RemoteBranch>& where = std::nullopt);

// Whether the remote branch's tip is a commit that HEAD has pointed to before.
// Any failure on the way answers false.
bool remote_tip_in_head_reflog(const std::string& repo_path, const std::string& remote);

// The label "team/a/main" as a remote branch, by the longest configured remote
// name it starts with; none when no remote matches.
std::optional<RemoteBranch> remote_branch_of_label(const std::string& repo_path, const std::string& label);

}  // namespace git::commands
