#include "git/commands/reset.h"

#include <vector>

#include "git/commands/revert.h"
#include "git/commands/upstream.h"
#include "git/repo_access.h"
#include "git/runner.h"
#include "text.h"

namespace git::commands {

void to_json(nlohmann::ordered_json& j, const ResetPreflight& value) {
  j = nlohmann::ordered_json{{"current_branch", value.current_branch},
                             {"target", value.target},
                             {"commits", value.commits},
                             {"already_pushed_count", value.already_pushed_count},
                             {"has_uncommitted_changes", value.has_uncommitted_changes}};
}

void to_json(nlohmann::ordered_json& j, const HeadState& value) {
  j = nlohmann::ordered_json{{"branch", value.branch}, {"head", nullptr}};
  if (value.head) j["head"] = *value.head;
}

namespace {

std::expected<bool, std::string> has_uncommitted_changes(const std::string& repo_path) {
  auto status = run_git_local(repo_path, {"status", "--porcelain"});
  if (!status) return std::unexpected(std::move(status.error()));
  return !text::trim(status->stdout_text).empty();
}

// "rev-parse HEAD" as printed, whatever its exit status.
std::expected<std::string, std::string> head_text(const std::string& repo_path) {
  auto out = run_git_local(repo_path, {"rev-parse", "HEAD"});
  if (!out) return std::unexpected(std::move(out.error()));
  return std::move(out->stdout_text);
}

std::optional<std::string> mode_option(const std::string& mode) {
  if (mode == "soft") return "--soft";
  if (mode == "mixed") return "--mixed";
  if (mode == "hard") return "--hard";
  return std::nullopt;
}

// The two resets of the undo: the old HEAD, the reset, `before` and `after`.
std::expected<CommandResult, std::string> reset_for_undo(const std::string& repo_path, const std::string& option,
                                                         const std::string& target, bool needs_clean_tree) {
  std::vector<std::string> args{"reset", option, target};
  std::string shown = display_command(args);
  if (auto refusal = reset_target_error(target)) return failure(std::move(shown), std::move(*refusal));
  if (needs_clean_tree) {
    auto dirty = has_uncommitted_changes(repo_path);
    if (!dirty) return std::unexpected(std::move(dirty.error()));
    if (*dirty) return failure(std::move(shown), kUncommittedChangesText);
  }
  auto before = head_text(repo_path);
  if (!before) return std::unexpected(std::move(before.error()));
  auto reset = run_git_write(repo_path, args);
  if (!reset) return std::unexpected(std::move(reset.error()));
  if (!reset->success) return failure(std::move(shown), std::move(reset->stderr_text));
  return ok(std::move(shown), {{"after", short_hash(target)}, {"before", short_hash(*before)}});
}

}  // namespace

std::optional<std::string> reset_target_error(const std::string& target) {
  if (target.starts_with('-')) return "a commit name can't start with \"-\": " + target;
  return std::nullopt;
}

std::expected<ResetPreflight, std::string> reset_preflight_sync(std::string repo_path, std::string target) {
  if (auto refusal = reset_target_error(target)) return std::unexpected(std::move(*refusal));
  auto branch = current_branch_name(repo_path);
  if (!branch) return std::unexpected(std::move(branch.error()));
  std::string range = target + "..HEAD";
  auto commits = rev_list_count(repo_path, range);
  if (!commits) return std::unexpected(std::move(commits.error()));

  std::uint32_t pushed = 0;
  if (auto upstream = upstream_ref(repo_path)) {
    auto unpushed = run_git_preview(repo_path, {"rev-list", "--count", range, "--not", *upstream, "--"});
    if (!unpushed) return std::unexpected(std::move(unpushed.error()));
    // A count that cannot be read (a failed run) counts every commit as pushed.
    std::uint32_t local_only = read_count_or_zero(unpushed->stdout_text);
    pushed = local_only > *commits ? 0 : *commits - local_only;
  }

  auto dirty = has_uncommitted_changes(repo_path);
  if (!dirty) return std::unexpected(std::move(dirty.error()));
  return ResetPreflight{std::move(*branch), std::move(target), *commits, pushed, *dirty};
}

std::expected<CommandResult, std::string> reset_to_commit_sync(std::string repo_path, std::string target,
                                                              std::string mode) {
  std::optional<std::string> option = mode_option(mode);
  if (!option) return failure("git reset", kUnknownResetModeText);
  std::vector<std::string> args{"reset", *option, target};
  std::string shown = display_command(args);
  if (auto refusal = reset_target_error(target)) return failure(std::move(shown), std::move(*refusal));

  std::string branch = current_branch_name(repo_path).value_or("");
  auto commits = rev_list_count(repo_path, target + "..HEAD");
  if (!commits) return std::unexpected(std::move(commits.error()));
  auto before = head_text(repo_path);
  if (!before) return std::unexpected(std::move(before.error()));
  auto reset = run_git_write(repo_path, args);
  if (!reset) return std::unexpected(std::move(reset.error()));
  if (!reset->success) return failure(std::move(shown), std::move(reset->stderr_text));
  nlohmann::json data = {{"after", short_hash(target)},   {"before", short_hash(*before)},
                         {"branch", std::move(branch)},   {"commits", *commits},
                         {"mode", std::move(mode)},       {"target", std::move(target)}};
  return ok(std::move(shown), std::move(data));
}

std::expected<CommandResult, std::string> hard_reset_to_sync(std::string repo_path, std::string target) {
  return reset_for_undo(repo_path, "--hard", target, true);
}

std::expected<CommandResult, std::string> uncommit_to_sync(std::string repo_path, std::string target) {
  return reset_for_undo(repo_path, "--soft", target, false);
}

std::expected<HeadState, std::string> head_state_sync(std::string repo_path) {
  auto branch = current_branch_name(repo_path);
  if (!branch) return std::unexpected(std::move(branch.error()));
  auto head = run_git_local(repo_path, {"rev-parse", "--verify", "--quiet", "HEAD"});
  if (!head) return std::unexpected(std::move(head.error()));
  HeadState state{std::move(*branch), std::nullopt};
  if (head->success) state.head = text::trim(head->stdout_text);
  return state;
}

}  // namespace git::commands
