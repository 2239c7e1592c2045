/*
 * Pulls with a merge and reports what arrived by comparing HEAD before and after. A pull refused
 * for lack of tracking information is tried once more against origin, and the last attempt is the
 * one judged: success, else a conflict when paths are unmerged, else a remote failure. Git's
 * refusal of the pull comes back as a result, while the error value carries failures of the helper
 * calls.
 */
#include "git/commands/pull.h"

#include "git/commands/conflicts.h"
#include "git/commands/remote_failure.h"
#include "git/commands/upstream.h"
#include "git/failure_phrases.h"
#include "git/repo_access.h"
#include "git/runner.h"
#include "text.h"

namespace git::commands {
namespace {

std::expected<std::string, std::string> head_output(const std::string& repo_path) {
  auto out = run_git_local(repo_path, {"rev-parse", "HEAD"});
  if (!out) return std::unexpected(std::move(out.error()));
  return text::trim(out->stdout_text);  // whatever the exit status: an unborn HEAD prints "HEAD"
}

std::expected<GitOutput, std::string> run_remote(const std::string& repo_path, const std::vector<std::string>& args) {
  return run_git_remote(repo_path, args);
}

// The phrase is searched for in lowered text, so it must itself stay in lower case.
bool lacks_tracking_information(const GitOutput& out) {
  return !out.success &&
         lower_case_for_matching(out.stderr_text).find("no tracking information for the current branch") !=
             std::string::npos;
}

}  // namespace

std::expected<CommandResult, std::string> pull_sync(std::string repo_path) {
  // Read once before the pull; the conflict, failure and success answers share this label, and the
  // retry doesn't refresh it.
  const std::string remote = remote_label(upstream_ref(repo_path));
  const std::vector<std::string> args{"pull", "--no-rebase"};
  std::string shown = display_command(args);

  auto before = head_output(repo_path);
  if (!before) return std::unexpected(std::move(before.error()));

  auto pulled = run_remote(repo_path, args);
  if (!pulled) return std::unexpected(std::move(pulled.error()));

  if (lacks_tracking_information(*pulled)) {
    std::string branch = current_branch_name(repo_path).value_or("");
    const std::vector<std::string> retry_args{"pull", "--no-rebase", "origin", branch};
    auto retried = run_remote(repo_path, retry_args);
    if (!retried) return std::unexpected(std::move(retried.error()));
    if (retried->success) {
      shown = display_command(retry_args);
      // Tracking is a convenience for the next pull; the pull itself already worked.
      (void)run_git_write(repo_path, {"branch", "--set-upstream-to", "origin/" + branch, branch});
    }
    // From here on only the last attempt counts. This move has to follow the last use of
    // `retried`.
    pulled = std::move(retried);
  }

  if (!pulled->success) {
    // A failing exit status doesn't tell a stopped merge from a refused pull, so the repository is
    // asked for unmerged paths.
    auto unmerged = conflicted_files_sync(repo_path);
    if (!unmerged) return std::unexpected(std::move(unmerged.error()));
    if (!unmerged->empty()) {
      std::string branch = current_branch_name(repo_path).value_or("");
      return conflict_with_target(std::move(shown), std::move(branch), remote, std::move(*unmerged));
    }
    return from_remote_failure(repo_path, std::move(shown), pulled->stderr_text, remote);
  }

  auto after = head_output(repo_path);
  if (!after) return std::unexpected(std::move(after.error()));
  std::uint32_t commits = 0;
  // An unmoved HEAD leaves the count at 0. Otherwise the range counts all commits new to HEAD, a
  // merge commit included: 3 remote commits give 3 when fast-forwarded and 4 when merged into
  // diverged work.
  if (*after != *before) {
    auto counted = run_git_preview(repo_path, {"rev-list", "--count", *before + ".." + *after});
    if (!counted) return std::unexpected(std::move(counted.error()));
    commits = read_count_or_zero(counted->stdout_text);
  }
  nlohmann::json data = {{"after", short_hash(*after)},
                         {"before", short_hash(*before)},
                         {"branch", current_branch_name(repo_path).value_or("")},
                         {"commits", commits},
                         {"remote", remote}};
  return ok(std::move(shown), std::move(data));
}

}  // namespace git::commands
