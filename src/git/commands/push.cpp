/*
 * Sends the current branch to a single ref on a single remote, as a plain push or as a force push
 * leased on a commit. Both entry points resolve the destination, stop on a refusal, gather the
 * "before" facts and hand over to a shared step that pushes, classifies a failure and adds
 * "after". The "before" facts must be read first, because a successful push moves the
 * remote-tracking ref they come from. The command that runs and the command shown are built
 * separately from the same destination.
 */
#include "git/commands/push.h"

#include <algorithm>

#include "git/commands/push_destination.h"
#include "git/commands/remote_failure.h"
#include "git/commands/upstream.h"
#include "git/failure_phrases.h"
#include "git/runner.h"
#include "text.h"

namespace git::commands {
namespace {

inline constexpr const char* kNoBranchText = "HEAD isn't on a branch, so there is no branch to force-push.";
inline constexpr const char* kNoUpstreamText =
    "this branch has no upstream yet, so there is nothing on the remote to overwrite. push it first.";
inline constexpr const char* kBadExpectedText = "the remote branch's commit must be given as a full commit hash: ";

// What runs: full names on both sides, so that no other mapping picks the
// destination and nothing but the current branch is sent, and no tags ride along.
std::vector<std::string> push_args(const PushDestination& d, std::vector<std::string> options) {
  std::vector<std::string> args{"push"};
  args.insert(args.end(), options.begin(), options.end());
  // Options have to stand before "--", since git reads what follows it as the remote and refspecs.
  // Branch feat going to main on origin ends in: --no-follow-tags -- origin
  // refs/heads/feat:refs/heads/main.
  args.insert(args.end(), {"--no-follow-tags", "--", d.remote, "refs/heads/" + d.branch + ":" + d.remote_ref});
  return args;
}

// The line a learner could type for the same push.
std::string shown_push(const PushDestination& d, std::vector<std::string> options) {
  std::vector<std::string> args{"push"};
  args.insert(args.end(), options.begin(), options.end());
  args.insert(args.end(), {d.remote, d.shown_refspec});
  return display_command(args);
}

// Accepts the lengths of SHA-1 (40) and SHA-256 (64) in lower case, as git prints them;
// abbreviated hashes, ref names and upper-case digits fail.
bool is_full_hash(std::string_view text) {
  return (text.size() == 40 || text.size() == 64) &&
         std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The full hash `rev` names, or nothing when it names no commit.
std::expected<std::optional<std::string>, std::string> resolved(const std::string& repo_path, const std::string& rev) {
  // A destination without a remote-tracking ref arrives here as "", which counts as no commit and
  // needs no git call.
  if (rev.empty()) return std::optional<std::string>();
  // "^{commit}" follows an annotated tag to its commit and fails for other objects. With --quiet a
  // missing ref is just a failing exit, so the caller can tell "no commit" (an empty optional)
  // from git not having run (the error).
  auto out = run_git_local(repo_path, {"rev-parse", "--verify", "--quiet", rev + "^{commit}"});
  if (!out) return std::unexpected(std::move(out.error()));
  std::string hash = text::trim(out->stdout_text);
  if (!out->success || hash.empty()) return std::optional<std::string>();
  return std::optional<std::string>(hash);
}

// The short hash of what "rev-parse" prints for `rev`, whatever its exit status.
std::expected<std::string, std::string> short_rev(const std::string& repo_path, const std::string& rev) {
  auto out = run_git_local(repo_path, {"rev-parse", rev});
  if (!out) return std::unexpected(std::move(out.error()));
  return short_hash(out->stdout_text);
}

// Both marks are needed: "[rejected]" alone also appears for an ordinary push that isn't a
// fast-forward, while "stale info" is git's reason for a failed lease.
bool lease_was_stale(const std::string& stderr_text) {
  std::string lowered = lower_case_for_matching(stderr_text);
  return lowered.find("[rejected]") != std::string::npos && lowered.find("stale info") != std::string::npos;
}

// Runs the push; success gets `data` with "after" added, failure is classified.
std::expected<CommandResult, std::string> run_push(const std::string& repo_path, const PushDestination& d,
                                                   const std::vector<std::string>& args, std::string shown,
                                                   nlohmann::json data) {
  const std::string label = destination_label(d);
  auto pushed = run_git_remote(repo_path, args);
  if (!pushed) return std::unexpected(std::move(pushed.error()));
  if (!pushed->success) {
    // Tested before the general classification, so that a failed lease gets its own explanation.
    if (lease_was_stale(pushed->stderr_text))
      return failure(std::move(shown), "someone pushed to " + label +
                                           " since you last looked, so the force push overwrote nothing: pull "
                                           "first to see their commits.");
    return from_remote_failure(repo_path, std::move(shown), pushed->stderr_text, label,
                               RemoteBranch{d.remote, d.remote_ref});
  }
  // HEAD is on the branch just pushed, so its local hash is what the destination now holds; the
  // remote isn't asked again.
  auto after = short_rev(repo_path, "HEAD");
  if (!after) return std::unexpected(std::move(after.error()));
  data["after"] = *after;
  return ok(std::move(shown), std::move(data));
}

}  // namespace

std::expected<CommandResult, std::string> push_sync(std::string repo_path) {
  auto destination = push_destination(repo_path);
  if (!destination) return std::unexpected(std::move(destination.error()));
  const PushDestination& d = *destination;
  // A refusal can come with the remote and refspec still empty, as on a detached HEAD, so the bare
  // command is shown instead of one built from the destination.
  if (!d.refusal.empty()) return failure(display_command({"push"}), d.refusal);

  // Where the destination stood before, as this repository last saw it.
  auto tip = resolved(repo_path, d.tracking_ref);
  if (!tip) return std::unexpected(std::move(tip.error()));
  // True only when the branch has an upstream and the destination's tracking ref names a commit.
  // It picks the way of counting and the "before" text, and is reported as hadUpstream.
  const bool known = tip->has_value() && !d.sets_upstream;

  // With a known tip, the commits HEAD has beyond it are counted. Without one, those reachable
  // from no remote-tracking ref are: a new branch with 3 commits on top of a fetched main counts
  // 3, not main's whole history.
  std::vector<std::string> count_args =
      known ? std::vector<std::string>{"rev-list", "--count", **tip + "..HEAD"}
            : std::vector<std::string>{"rev-list", "--count", "HEAD", "--not", "--remotes"};
  auto counted = run_git_preview(repo_path, count_args);
  if (!counted) return std::unexpected(std::move(counted.error()));
  std::uint32_t commits = read_count_or_zero(counted->stdout_text);

  // The first match wins, so the order matters. The last two cases both have an upstream but no
  // resolvable tracking ref: either the destination is that upstream, or the branch pushes
  // somewhere else, such as a fork.
  std::string before = known            ? short_hash(**tip)
                       : d.sets_upstream ? "no upstream yet"
                       : d.is_upstream   ? "the remote branch is gone"
                                         : "not on " + d.remote + " yet";
  nlohmann::json data = {{"before", before},           {"branch", d.branch},
                         {"commits", commits},         {"hadUpstream", known},
                         {"remote", destination_label(d)}};

  std::vector<std::string> options;
  // Passed only when the branch has no upstream, so a push never replaces a configured one.
  if (d.sets_upstream) options.push_back("--set-upstream");
  return run_push(repo_path, d, push_args(d, options), shown_push(d, options), std::move(data));
}

std::expected<CommandResult, std::string> force_push_sync(std::string repo_path,
                                                          std::optional<std::string> expected_hash) {
  auto destination = push_destination(repo_path);
  if (!destination) return std::unexpected(std::move(destination.error()));
  const PushDestination& d = *destination;
  // Must come before the general refusal: a detached HEAD sets that too, but with wording for a
  // plain push.
  if (d.branch.empty()) return failure(display_command({"push", "--force-with-lease"}), kNoBranchText);
  if (!d.refusal.empty()) return failure(display_command({"push", "--force-with-lease"}), d.refusal);
  std::string shown = shown_push(d, {"--force-with-lease"});
  // A missing upstream stops here, so force-pushing never publishes a branch for the first time.
  if (d.sets_upstream) return failure(std::move(shown), kNoUpstreamText);

  // The lease: the remote branch must still be where the window showed it,
  // or, for a caller that sends nothing, where the last fetch left it.
  std::string expected;
  if (expected_hash) {
    expected = text::trim(*expected_hash);
    // Only a complete hash may enter the lease. An empty value there would tell git that the
    // remote ref must not exist yet, and a name would be resolved locally instead of standing for
    // the commit the window showed.
    if (!is_full_hash(expected)) return failure(std::move(shown), kBadExpectedText + *expected_hash);
  } else {
    auto tracked = resolved(repo_path, d.tracking_ref);
    if (!tracked) return std::unexpected(std::move(tracked.error()));
    // Without a hash from the caller or a fetched value there is nothing to lease on, so nothing
    // is sent.
    if (!*tracked)
      return failure(std::move(shown), destination_label(d) + " hasn't been fetched here, so there is nothing to "
                                                              "check the force push against. pull first.");
    expected = **tracked;
  }
  // Naming both ref and commit fixes the lease to this value; the bare option would have git use
  // whatever the tracking ref holds at push time, which a fetch in between may have moved.
  std::string lease = "--force-with-lease=" + d.remote_ref + ":" + expected;
  // "before" is the leased commit, not a fresh read of the remote, and unlike the plain push there
  // is no commit count.
  nlohmann::json data = {{"before", short_hash(expected)}, {"branch", d.branch}, {"remote", destination_label(d)}};
  return run_push(repo_path, d, push_args(d, {lease}), std::move(shown), std::move(data));
}

}  // namespace git::commands
