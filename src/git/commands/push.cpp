#include "git/commands/push.h"

#include "git/commands/remote_failure.h"
#include "git/commands/upstream.h"
#include "git/repo_access.h"
#include "git/runner.h"

namespace git::commands {
namespace {

// The short hash of what "rev-parse" prints for `rev`, whatever its exit status.
std::expected<std::string, std::string> short_rev(const std::string& repo_path, const std::string& rev) {
  auto out = run_git_local(repo_path, {"rev-parse", rev});
  if (!out) return std::unexpected(std::move(out.error()));
  return short_hash(out->stdout_text);
}

// Runs the push; success gets `data` with "after" added, failure is classified.
std::expected<CommandResult, std::string> run_push(const std::string& repo_path, const std::vector<std::string>& args,
                                                   const std::string& remote, nlohmann::json data) {
  std::string shown = display_command(args);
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

  std::string branch = current_branch_name(repo_path).value_or("");
  std::vector<std::string> args = had_upstream ? std::vector<std::string>{"push"}
                                               : std::vector<std::string>{"push", "--set-upstream", "origin", branch};
  nlohmann::json data = {{"before", before}, {"commits", commits}, {"hadUpstream", had_upstream}, {"remote", remote}};
  return run_push(repo_path, args, remote, std::move(data));
}

std::expected<CommandResult, std::string> force_push_sync(std::string repo_path) {
  const std::string remote = remote_label(upstream_ref(repo_path));
  auto before = short_rev(repo_path, "@{u}");
  if (!before) return std::unexpected(std::move(before.error()));
  nlohmann::json data = {{"before", *before}, {"remote", remote}};
  return run_push(repo_path, {"push", "--force-with-lease"}, remote, std::move(data));
}

}  // namespace git::commands
