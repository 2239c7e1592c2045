#include "git/commands/continuations.h"

#include <vector>

#include "git/commands/conflicts.h"
#include "git/repo_access.h"
#include "git/runner.h"
#include "text.h"

namespace git::commands {

namespace {

struct Continuation {
  std::vector<std::string> args;  // git's arguments, also the shown command
  bool relist_after_failure;      // a rebase or revert may stop again on a later commit
};

std::expected<CommandResult, std::string> run_continuation(const std::string& repo_path, const Continuation& how) {
  std::string shown = display_command(how.args);
  auto branch = current_branch_name(repo_path);
  std::string branch_name = branch ? std::move(*branch) : std::string();

  auto files = conflicted_files_sync(repo_path);
  if (!files) return std::unexpected(std::move(files.error()));
  if (!files->empty()) return conflict(std::move(shown), std::move(branch_name), std::move(*files));

  // The editor override lets git keep its prepared message instead of waiting for an editor.
  std::vector<std::string> args{"-c", "core.editor=true"};
  args.insert(args.end(), how.args.begin(), how.args.end());
  auto out = run_git_write(repo_path, args);
  if (!out) return std::unexpected(std::move(out.error()));
  if (out->success) {
    auto after = run_git_local(repo_path, {"rev-parse", "HEAD"});
    if (!after) return std::unexpected(std::move(after.error()));
    return ok(std::move(shown), {{"after", short_hash(after->stdout_text)}, {"branch", branch_name}});
  }
  if (how.relist_after_failure) {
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
  return run_continuation(repo_path, {{"commit", "--no-edit"}, false});
}

std::expected<CommandResult, std::string> continue_rebase_sync(std::string repo_path) {
  return run_continuation(repo_path, {{"rebase", "--continue"}, true});
}

std::expected<CommandResult, std::string> continue_revert_sync(std::string repo_path) {
  return run_continuation(repo_path, {{"revert", "--continue"}, true});
}

std::expected<void, std::string> abort_merge_sync(std::string repo_path) { return run_abort(repo_path, "merge"); }
std::expected<void, std::string> abort_rebase_sync(std::string repo_path) { return run_abort(repo_path, "rebase"); }
std::expected<void, std::string> abort_revert_sync(std::string repo_path) { return run_abort(repo_path, "revert"); }

}  // namespace git::commands
