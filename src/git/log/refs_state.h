#pragma once
// The state of a repository's references that a kept history depends on,
// read in one go: every reference with its commit, HEAD, the shallow
// boundary, and from the same listing the remote-tracking tips.

#include <expected>
#include <string>
#include <vector>

namespace git::log {

struct RefsState {
  std::string top_level;    // the working tree's top folder; empty when it cannot key a kept history
  std::string fingerprint;  // equal exactly when nothing the history depends on has moved
  std::vector<std::string> remote_tips;  // commits of the remote-tracking branches, in git's order
};

// Two git runs side by side: the reference listing and HEAD. A failure of
// the listing is an error (git's standard error); a failure to read HEAD
// (an unborn branch, a bare repository) only leaves `top_level` empty.
std::expected<RefsState, std::string> read_refs_state(const std::string& repo_path);

}  // namespace git::log
