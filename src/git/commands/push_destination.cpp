#include "git/commands/push_destination.h"

#include <algorithm>
#include <vector>

#include "git/commands/upstream.h"
#include "git/runner.h"
#include "text.h"

namespace git::commands {
namespace {

constexpr std::string_view kHeadsPrefix = "refs/heads/";
constexpr std::string_view kRemotesPrefix = "refs/remotes/";

// What git's configuration says of one branch, in git's own words.
struct BranchConfig {
  std::string push_remote;       // "" when nothing names one and git would fall back to "origin"
  std::string push_mapped_ref;   // where remote.<name>.push sends the branch, "" when it doesn't
  std::string same_name_tracking;  // the remote-tracking ref of the push remote's same-named branch
  std::string mapped_tracking;   // the remote-tracking ref of push_mapped_ref
  std::string upstream_remote;   // "" without an upstream; "." for a local branch
  std::string upstream_ref;      // the upstream's ref on its remote, "refs/heads/main"
  std::string upstream_tracking; // "refs/remotes/origin/main"
};

std::vector<std::string> split_nul(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t nul; (nul = line.find('\0', start)) != std::string_view::npos; start = nul + 1)
    fields.emplace_back(line.substr(start, nul - start));
  fields.emplace_back(line.substr(start));
  return fields;
}

std::string short_ref(std::string_view ref) {
  for (std::string_view prefix : {kHeadsPrefix, kRemotesPrefix})
    if (ref.starts_with(prefix)) return std::string(ref.substr(prefix.size()));
  return std::string(ref);
}

// Two for-each-ref reads: git resolves the push remote and the upstream, and
// maps refs through the remotes' push and fetch refspecs. The first read asks
// for @{push} as push.default=current computes it: the tracking ref of the
// same-named branch on the push remote (or of the remote.<name>.push mapping).
std::expected<BranchConfig, std::string> read_branch_config(const std::string& repo_path, const std::string& branch) {
  const std::string ref = std::string(kHeadsPrefix) + branch;
  auto same_name = run_git_local(
      repo_path, {"-c", "push.default=current", "for-each-ref",
                  "--format=%(push:remotename)%00%(push:remoteref)%00%(push)%00%(upstream:remotename)%00"
                  "%(upstream:remoteref)%00%(upstream)",
                  ref});
  if (!same_name) return std::unexpected(std::move(same_name.error()));
  BranchConfig config;
  std::vector<std::string> lines = text::lines(same_name->stdout_text);
  // The pattern also matches refs below it ("feat/x"); git lists the ref itself first.
  if (!same_name->success || lines.empty()) return config;
  std::vector<std::string> fields = split_nul(lines.front());
  if (fields.size() != 6) return config;
  config.push_remote = fields[0];
  config.push_mapped_ref = fields[1];
  (config.push_mapped_ref.empty() ? config.same_name_tracking : config.mapped_tracking) = fields[2];
  config.upstream_remote = fields[3];
  config.upstream_ref = fields[4];
  config.upstream_tracking = fields[5];
  return config;
}

// Whether the remote has remote.<name>.push refspecs at all.
std::expected<bool, std::string> has_push_refspecs(const std::string& repo_path, const std::string& remote) {
  auto out = run_git_local(repo_path, {"config", "--get-all", "remote." + remote + ".push"});
  if (!out) return std::unexpected(std::move(out.error()));
  return out->success && !text::trim(out->stdout_text).empty();
}

// push.default as configured; "simple" when unset.
std::expected<std::string, std::string> push_default(const std::string& repo_path) {
  auto out = run_git_local(repo_path, {"config", "--get", "push.default"});
  if (!out) return std::unexpected(std::move(out.error()));
  std::string value = out->success ? text::trim(out->stdout_text) : "";
  return value.empty() ? std::string("simple") : value;
}

// The remote a learner would publish to: "origin" when it exists, else the
// first configured one; empty when the repository has none.
std::string suggested_remote(const std::string& repo_path) {
  std::vector<std::string> remotes = configured_remotes(repo_path);
  if (std::ranges::find(remotes, "origin") != remotes.end()) return "origin";
  return remotes.empty() ? std::string() : remotes.front();
}

std::string publish_hint(const std::string& remote, const std::string& branch) {
  if (remote.empty()) return " add a remote first with git remote add origin <url>, then push " + branch + ".";
  return " to publish " + branch + " under its own name, run git push -u " + remote + " " + branch + ".";
}

}  // namespace

std::string destination_label(const PushDestination& destination) {
  if (destination.sets_upstream || destination.tracking_ref.empty()) return destination.remote;
  return short_ref(destination.tracking_ref);
}

std::expected<PushDestination, std::string> push_destination(const std::string& repo_path) {
  PushDestination d;
  auto head = run_git_local(repo_path, {"symbolic-ref", "--quiet", "HEAD"});
  if (!head) return std::unexpected(std::move(head.error()));
  std::string head_ref = text::trim(head->stdout_text);
  if (!head->success || !head_ref.starts_with(kHeadsPrefix)) {
    d.refusal = "HEAD isn't on a branch, so there is no branch to push.";
    return d;
  }
  d.branch = head_ref.substr(kHeadsPrefix.size());
  const std::string& branch = d.branch;

  auto config = read_branch_config(repo_path, branch);
  if (!config) return std::unexpected(std::move(config.error()));
  d.remote = config->push_remote.empty() ? "origin" : config->push_remote;
  const bool has_upstream = !config->upstream_remote.empty();
  const std::string upstream_name =
      config->upstream_remote == "." ? short_ref(config->upstream_ref) : short_ref(config->upstream_tracking);

  if (d.remote == ".") {
    d.refusal = branch + "'s upstream is " + upstream_name +
                ", a branch in this repository rather than on a remote, so a push has nowhere to send it." +
                publish_hint(suggested_remote(repo_path), branch);
    return d;
  }

  // The same-named branch on the push remote, unless the configuration says
  // otherwise. push.default=matching would send every same-named branch: here
  // only the current one goes.
  d.remote_ref = std::string(kHeadsPrefix) + branch;
  d.tracking_ref = config->same_name_tracking;
  d.shown_refspec = branch;
  d.sets_upstream = !has_upstream;

  if (!config->push_mapped_ref.empty()) {
    // remote.<name>.push decides, whatever push.default says; "git push <remote>
    // <branch>" applies the same mapping.
    d.remote_ref = config->push_mapped_ref;
    d.tracking_ref = config->mapped_tracking;
  } else {
    auto refspecs = has_push_refspecs(repo_path, d.remote);
    if (!refspecs) return std::unexpected(std::move(refspecs.error()));
    if (*refspecs) {
      d.refusal = d.remote + "'s push setting (remote." + d.remote + ".push) doesn't include " + branch +
                  ", so git wouldn't push it. to push it under its own name, run git push " + d.remote + " " +
                  branch + ".";
      return d;
    }
    auto mode = push_default(repo_path);
    if (!mode) return std::unexpected(std::move(mode.error()));
    const bool same_remote = has_upstream && config->upstream_remote == d.remote;
    if (*mode == "nothing") {
      d.refusal = "push.default is nothing, so git pushes a branch only when told which one. to push " + branch +
                  ", run git push " + d.remote + " " + branch + ".";
      return d;
    }
    if (*mode == "upstream" || *mode == "tracking") {
      if (has_upstream && !same_remote) {
        d.refusal = branch + " pushes to " + d.remote + ", but its upstream " + upstream_name +
                    " is on another remote, and with push.default upstream git won't guess which branch of " +
                    d.remote + " to update. to push " + branch + " there under its own name, run git push " +
                    d.remote + " " + branch + ".";
        return d;
      }
      if (same_remote) {
        d.remote_ref = config->upstream_ref;
        d.tracking_ref = config->upstream_tracking;
        if (d.remote_ref != std::string(kHeadsPrefix) + branch)
          d.shown_refspec = branch + ":" + short_ref(d.remote_ref);
      }
    } else if (*mode == "simple") {
      if (same_remote && config->upstream_ref != d.remote_ref) {
        d.refusal = branch + "'s upstream is " + upstream_name +
                    ", which has a different name, so git won't push " + branch + " there (push.default is simple)." +
                    publish_hint(d.remote, branch);
        return d;
      }
    } else if (*mode != "current" && *mode != "matching") {
      d.refusal = "push.default is set to \"" + *mode +
                  "\", which git doesn't understand, so it won't push. set it with git config push.default simple.";
      return d;
    }
  }
  d.is_upstream = has_upstream && config->upstream_remote == d.remote && config->upstream_ref == d.remote_ref;
  return d;
}

}  // namespace git::commands
