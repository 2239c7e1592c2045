#include "git/commands/continuations.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "git/commands/conflicts.h"
#include "git/commands/paused_state.h"
#include "git/commands/revert.h"
#include "git/repo_access.h"
#include "git/runner.h"
#include "text.h"

namespace git::commands {

namespace {

enum class Paused { Merge, Rebase, Revert };

struct Continuation {
  std::vector<std::string> args;  // git's arguments, also the shown command
  Paused kind;
};

// What the explanation of the finished operation needs, as far as it can be
// read before the run: the branch, where it stood before, what was taken in.
struct Facts {
  std::string branch;
  std::string before;  // full hash
  std::optional<std::uint32_t> commits;
  std::string target;
};

std::string head_commit(const std::string& repo_path) {
  auto head = run_git_local(repo_path, {"rev-parse", "--verify", "-q", "HEAD"});
  return head && head->success ? text::trim(head->stdout_text) : std::string();
}

std::optional<std::uint32_t> count_of(const std::string& repo_path, const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return std::nullopt;
  auto counted = rev_list_count(repo_path, from + ".." + to);
  return counted ? std::optional(*counted) : std::nullopt;
}

Facts facts_before(const std::string& repo_path, Paused kind, std::string branch) {
  Facts facts{std::move(branch), head_commit(repo_path), std::nullopt, {}};
  auto state = paused_operation_sync(repo_path);
  if (!state) return facts;
  switch (kind) {
    case Paused::Merge:
      if (state->kind != "merge") break;
      facts.commits = count_of(repo_path, facts.before, state->merge_head);
      facts.target = state->target;
      break;
    case Paused::Rebase:
      // HEAD is detached while a rebase runs: the branch and its old tip come from git's files.
      if (state->kind != "rebase") break;
      if (!state->branch.empty()) facts.branch = state->branch;
      if (!state->orig_head.empty()) facts.before = state->orig_head;
      facts.commits = count_of(repo_path, state->onto, state->orig_head);
      facts.target = state->target;
      break;
    case Paused::Revert:
      // Several commits: git noted HEAD before the first revert; one commit: HEAD has not moved yet.
      if (state->kind == "revert" && !state->revert_from.empty()) facts.before = state->revert_from;
      break;
  }
  return facts;
}

std::expected<CommandResult, std::string> run_continuation(const std::string& repo_path, const Continuation& how) {
  std::string shown = display_command(how.args);
  auto branch = current_branch_name(repo_path);
  std::string branch_name = branch ? std::move(*branch) : std::string();

  auto files = conflicted_files_sync(repo_path);
  if (!files) return std::unexpected(std::move(files.error()));
  if (!files->empty()) return conflict(std::move(shown), std::move(branch_name), std::move(*files));
  Facts facts = facts_before(repo_path, how.kind, branch_name);

  // The editor override lets git keep its prepared message instead of waiting for an editor.
  std::vector<std::string> args{"-c", "core.editor=true"};
  args.insert(args.end(), how.args.begin(), how.args.end());
  auto out = run_git_write(repo_path, args);
  if (!out) return std::unexpected(std::move(out.error()));
  if (out->success) {
    auto after = run_git_local(repo_path, {"rev-parse", "HEAD"});
    if (!after) return std::unexpected(std::move(after.error()));
    std::string after_hash = text::trim(after->stdout_text);
    // A revert makes one commit per commit it undoes.
    if (how.kind == Paused::Revert) facts.commits = count_of(repo_path, facts.before, after_hash);
    nlohmann::json data = {{"after", short_hash(after_hash)}, {"branch", facts.branch}, {"continued", true}};
    if (!facts.before.empty()) data["before"] = short_hash(facts.before);
    if (facts.commits) data["commits"] = *facts.commits;
    if (!facts.target.empty()) data["target"] = facts.target;
    if (how.kind == Paused::Merge) data["fastForward"] = false;
    return ok(std::move(shown), std::move(data));
  }
  if (how.kind != Paused::Merge) {
    // A rebase or revert may stop again on a later commit.
    auto again = conflicted_files_sync(repo_path);
    if (!again) return std::unexpected(std::move(again.error()));
    if (!again->empty()) return conflict(std::move(shown), std::move(branch_name), std::move(*again));
  }
  // "commit" gives some refusals ("nothing to commit") on standard output only.
  bool silent = text::trim(out->stderr_text).empty();
  return failure(std::move(shown), std::move(silent ? out->stdout_text : out->stderr_text));
}

std::expected<void, std::string> run_abort(const std::string& repo_path, const char* verb) {
  auto out = run_git_write(repo_path, {verb, "--abort"});
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) return std::unexpected(std::move(out->stderr_text));
  return {};
}

}  // namespace

std::expected<CommandResult, std::string> continue_merge_sync(std::string repo_path) {
  return run_continuation(repo_path, {{"commit", "--no-edit"}, Paused::Merge});
}

std::expected<CommandResult, std::string> continue_rebase_sync(std::string repo_path) {
  return run_continuation(repo_path, {{"rebase", "--continue"}, Paused::Rebase});
}

std::expected<CommandResult, std::string> continue_revert_sync(std::string repo_path) {
  return run_continuation(repo_path, {{"revert", "--continue"}, Paused::Revert});
}

std::expected<void, std::string> abort_merge_sync(std::string repo_path) { return run_abort(repo_path, "merge"); }
std::expected<void, std::string> abort_rebase_sync(std::string repo_path) { return run_abort(repo_path, "rebase"); }
std::expected<void, std::string> abort_revert_sync(std::string repo_path) { return run_abort(repo_path, "revert"); }

}  // namespace git::commands
