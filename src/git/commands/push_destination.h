#pragma once
// Where a plain "git push" would send the current branch under the user's
// own configuration (branch.<name>.pushRemote, remote.pushDefault,
// remote.<name>.push, push.default), or why git would refuse to push it.

#include <expected>
#include <string>

namespace git::commands {

struct PushDestination {
  std::string branch;        // "feat"
  std::string remote;        // "fork"
  std::string remote_ref;    // the ref that moves on the remote: "refs/heads/feat"
  std::string tracking_ref;  // the remote-tracking ref that mirrors it, "refs/remotes/fork/feat"; empty when none
  std::string shown_refspec; // what a learner types after the remote for the same push: "feat", "feat:main"
  bool sets_upstream = false;  // the branch has no upstream: this first push makes the destination its upstream
  bool is_upstream = false;    // the destination is the branch's configured upstream
  std::string refusal;         // non-empty: git would not push the branch; the reason in plain words
};

// Reads the configuration through git; nothing contacts the remote. A branch
// without an upstream goes to the same-named branch of its push remote
// ("origin" when nothing names one). Fails only when git cannot be run.
std::expected<PushDestination, std::string> push_destination(const std::string& repo_path);

// The destination's short name for the user: "fork/feat" when the remote keeps
// a remote-tracking ref for it, else the remote's name.
std::string destination_label(const PushDestination& destination);

}  // namespace git::commands
