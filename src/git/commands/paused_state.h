#pragma once
// Which merge, rebase or revert git holds paused in a repository, read from
// git's own folder (no child process when ".git" is a folder at the
// repository path), so the window can find one whatever left it there.

#include <expected>
#include <string>

#include <nlohmann/json.hpp>

namespace git::commands {

struct PausedState {
  std::string kind;    // "merge", "rebase", "revert", or "" when none is paused
  std::string target;  // what it was taken against, as far as git's files name it; may be ""
  // The facts a continuation reports; "" when git's files lack them.
  std::string merge_head;   // merge: the commit being merged
  std::string onto;         // rebase: the commit replayed onto
  std::string orig_head;    // rebase: the branch's commit before the rebase began
  std::string branch;       // rebase: the branch being rebased (short name)
  std::string revert_from;  // revert of several commits: HEAD before the first was reverted
};

// Answered as {"kind": text or null, "target": text, "branch": text}: the
// branch is that of a rebase, "" for the other kinds and for a rebase of a
// detached HEAD.
void to_json(nlohmann::ordered_json& j, const PausedState& value);

// A rebase comes first (it may hold a merge of its own), then a merge, then a
// revert; "git am" and cherry-picks are not reported. The error is the
// runner's text when git had to be asked where its folder is.
std::expected<PausedState, std::string> paused_operation_sync(std::string repo_path);

// The name a merge message of git's standard form gives ("Merge branch 'x'",
// "Merge remote-tracking branch 'origin/x'", "Merge tag 'v1'", "Merge commit
// 'abc'", each possibly followed by " into y"); "" for any other first line.
std::string merged_name(const std::string& message);

}  // namespace git::commands
