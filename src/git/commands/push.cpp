#include "git/commands/push.h"

#include <algorithm>

#include "git/commands/remote_failure.h"
#include "git/commands/upstream.h"
#include "git/repo_access.h"
#include "git/runner.h"
#include "text.h"

namespace git::commands {
namespace {

constexpr std::string_view kHeadsPrefix = "refs/heads/";

inline constexpr const char* kNoBranchText = "HEAD isn't on a branch, so there is no branch to force-push.";
inline constexpr const char* kNoUpstreamText =
    "this branch has no upstream yet, so there is nothing on the remote to overwrite. push it first.";
inline constexpr const char* kBadExpectedText = "the remote branch's commit must be given as a full commit hash: ";

// The current branch and where its push goes.
struct PushTarget {
  std::string branch;         // "feat"
  std::string remote;         // "origin"
  std::string remote_branch;  // the branch on the remote, "feat"
  bool tracked = false;       // remote and remote_branch are the upstream's
};

// The current branch's name, or nothing when HEAD is detached.
std::expected<std::optional<std::string>, std::string> branch_of_head(const std::string& repo_path) {
  auto out = run_git_local(repo_path, {"symbolic-ref", "--quiet", "HEAD"});
  if (!out) return std::unexpected(std::move(out.error()));
  std::string ref = text::trim(out->stdout_text);
  if (!out->success || !ref.starts_with(kHeadsPrefix)) return std::optional<std::string>();
  return std::optional<std::string>(ref.substr(kHeadsPrefix.size()));
}

// The upstream's remote and branch, as the branch's configuration names them;
// without an upstream (or with one that is no branch of a remote), the branch
// of the same name on "origin".
std::expected<PushTarget, std::string> target_of(const std::string& repo_path, std::string branch, bool has_upstream) {
  PushTarget target{branch, "origin", branch, false};
  if (!has_upstream) return target;
  auto out = run_git_local(repo_path, {"for-each-ref", "--format=%(upstream:remotename)%00%(upstream:remoteref)",
                                       std::string(kHeadsPrefix) + branch});
  if (!out) return std::unexpected(std::move(out.error()));
  std::vector<std::string> lines = text::lines(out->stdout_text);
  std::string line = lines.empty() ? std::string() : lines.front();
  std::size_t nul = line.find('\0');
  if (!out->success || nul == std::string::npos) return target;
  std::string remote = line.substr(0, nul);
  std::string remote_ref = line.substr(nul + 1);
  if (remote.empty() || !remote_ref.starts_with(kHeadsPrefix)) return target;
  target.remote = std::move(remote);
  target.remote_branch = remote_ref.substr(kHeadsPrefix.size());
  target.tracked = true;
  return target;
}

// "feat", or "feat:main" when the remote branch is named otherwise: the
// refspec a learner would type.
std::string shown_refspec(const PushTarget& target) {
  return target.branch == target.remote_branch ? target.branch : target.branch + ":" + target.remote_branch;
}

// What runs: full names on both sides, so that no remote.<name>.push mapping
// picks the destination, and no tags ride along.
std::vector<std::string> push_args(const PushTarget& target, std::vector<std::string> options) {
  std::vector<std::string> args{"push"};
  args.insert(args.end(), options.begin(), options.end());
  std::string refspec =
      std::string(kHeadsPrefix) + target.branch + ":" + std::string(kHeadsPrefix) + target.remote_branch;
  args.insert(args.end(), {"--no-follow-tags", "--", target.remote, std::move(refspec)});
  return args;
}

bool is_full_hash(std::string_view text) {
  return (text.size() == 40 || text.size() == 64) &&
         std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The short hash of what "rev-parse" prints for `rev`, whatever its exit status.
std::expected<std::string, std::string> short_rev(const std::string& repo_path, const std::string& rev) {
  auto out = run_git_local(repo_path, {"rev-parse", rev});
  if (!out) return std::unexpected(std::move(out.error()));
  return short_hash(out->stdout_text);
}

// Runs the push; success gets `data` with "after" added, failure is classified.
std::expected<CommandResult, std::string> run_push(const std::string& repo_path, const std::vector<std::string>& args,
                                                   std::string shown, const std::string& remote, nlohmann::json data) {
  auto pushed = run_git_remote(repo_path, args);
  if (!pushed) return std::unexpected(std::move(pushed.error()));
  if (!pushed->success) return from_remote_failure(repo_path, std::move(shown), pushed->stderr_text, remote);
  auto after = short_rev(repo_path, "HEAD");
  if (!after) return std::unexpected(std::move(after.error()));
  data["after"] = *after;
  return ok(std::move(shown), std::move(data));
}

}  // namespace

std::expected<CommandResult, std::string> push_sync(std::string repo_path) {
  const std::optional<std::string> upstream = upstream_ref(repo_path);
  const std::string remote = remote_label(upstream);
  const bool had_upstream = upstream.has_value();

  std::vector<std::string> count_args = had_upstream
                                            ? std::vector<std::string>{"rev-list", "--count", "@{u}..HEAD"}
                                            : std::vector<std::string>{"rev-list", "--count", "HEAD", "--not", "--remotes"};
  auto counted = run_git_preview(repo_path, count_args);
  if (!counted) return std::unexpected(std::move(counted.error()));
  std::uint32_t commits = read_count_or_zero(counted->stdout_text);

  std::string before = "no upstream yet";
  if (had_upstream) {
    auto tip = short_rev(repo_path, "@{u}");
    if (!tip) return std::unexpected(std::move(tip.error()));
    before = *tip;
  }
  nlohmann::json data = {{"before", before}, {"commits", commits}, {"hadUpstream", had_upstream}, {"remote", remote}};

  auto branch = branch_of_head(repo_path);
  if (!branch) return std::unexpected(std::move(branch.error()));
  if (!*branch) {
    // Not on a branch: git's own refusal says what to do.
    std::vector<std::string> args{"push", "--set-upstream", "origin", current_branch_name(repo_path).value_or("")};
    return run_push(repo_path, args, display_command(args), remote, std::move(data));
  }
  auto target = target_of(repo_path, **branch, had_upstream);
  if (!target) return std::unexpected(std::move(target.error()));
  std::vector<std::string> options;
  if (!target->tracked) options.push_back("--set-upstream");
  std::vector<std::string> shown = options;
  shown.insert(shown.begin(), "push");
  shown.insert(shown.end(), {target->remote, shown_refspec(*target)});
  return run_push(repo_path, push_args(*target, options), display_command(shown), remote, std::move(data));
}

std::expected<CommandResult, std::string> force_push_sync(std::string repo_path,
                                                          std::optional<std::string> expected_hash) {
  const std::optional<std::string> upstream = upstream_ref(repo_path);
  const std::string remote = remote_label(upstream);
  auto before = short_rev(repo_path, "@{u}");
  if (!before) return std::unexpected(std::move(before.error()));

  auto branch = branch_of_head(repo_path);
  if (!branch) return std::unexpected(std::move(branch.error()));
  if (!*branch) return failure(display_command({"push", "--force-with-lease"}), kNoBranchText);
  auto target = target_of(repo_path, **branch, upstream.has_value());
  if (!target) return std::unexpected(std::move(target.error()));
  std::string shown = display_command({"push", "--force-with-lease", target->remote, shown_refspec(*target)});
  if (!target->tracked) return failure(std::move(shown), kNoUpstreamText);

  // The lease: the remote branch must still be where the window showed it,
  // or, for a caller that sends nothing, where the last fetch left it.
  std::string expected;
  if (expected_hash) {
    expected = text::trim(*expected_hash);
    if (!is_full_hash(expected)) return failure(std::move(shown), kBadExpectedText + *expected_hash);
  } else {
    auto tracked = run_git_local(repo_path, {"rev-parse", "--verify", "--quiet", "@{u}"});
    if (!tracked) return std::unexpected(std::move(tracked.error()));
    expected = text::trim(tracked->stdout_text);
  }
  std::string lease = "--force-with-lease=" + std::string(kHeadsPrefix) + target->remote_branch + ":" + expected;
  nlohmann::json data = {{"before", expected_hash ? short_hash(expected) : *before}, {"remote", remote}};
  return run_push(repo_path, push_args(*target, {lease}), std::move(shown), remote, std::move(data));
}

}  // namespace git::commands
