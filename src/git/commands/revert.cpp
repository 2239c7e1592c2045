#include "git/commands/revert.h"

#include <filesystem>

#include "git/commands/conflicts.h"
#include "git/commands/revision_arg.h"
#include "git/commands/upstream.h"
#include "git/repo_access.h"
#include "git/runner.h"
#include "text.h"

namespace git::commands {

namespace {

constexpr const char* kUnresolvedText =
    "this repository still has unresolved conflicts from another operation. finish or abort that first, then revert.";
constexpr const char* kUnderWayText =
    "a revert or cherry-pick is already under way in this repository. continue or abort it first, then revert.";

// The outcome of backing a failed revert out, as the sentence after git's message.
std::string back_out_sentence(const std::string& repo_path, bool index_was_clean) {
  // With staged changes git refuses before it changes anything, and
  // "--abort" would reset the index to HEAD and drop them; "--quit" only
  // forgets the stopped revert.
  const char* how = index_was_clean ? "--abort" : "--quit";
  auto backed = run_git_write(repo_path, {"revert", how});
  std::string shown = std::string("(git revert ") + how + ")";
  if (backed && backed->success) return "vostrel backed this out automatically " + shown + ". your repo is unchanged.";
  std::string why = backed ? text::trim(backed->stderr_text) : backed.error();
  return "vostrel tried to back this out automatically " + shown + ", but that failed too: " + why +
         "\nyour repo may still be in the middle of the revert.";
}

struct PickState {
  bool revert_head = false;  // a single revert stopped
  bool any = false;          // a revert or cherry-pick of any kind under way
};

// What git already has under way. A revert run on top of it would fail, but
// not before writing its own todo list over the paused one, and the back-out
// of that run would throw the paused work away; so nothing is run then.
std::expected<PickState, std::string> pick_state(const std::string& repo_path) {
  auto paths = run_git_local(repo_path, {"rev-parse", "--git-path", "REVERT_HEAD", "--git-path", "CHERRY_PICK_HEAD",
                                         "--git-path", "sequencer"});
  if (!paths) return std::unexpected(std::move(paths.error()));
  PickState state;
  if (!paths->success) return state;
  std::vector<std::string> lines = text::lines(paths->stdout_text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::filesystem::path path(lines[i]);
    if (lines[i].empty()) continue;
    std::error_code ec;
    if (!std::filesystem::exists(path.is_absolute() ? path : std::filesystem::path(repo_path) / path, ec)) continue;
    state.any = true;
    if (i == 0) state.revert_head = true;
  }
  return state;
}

}  // namespace

std::expected<std::uint32_t, std::string> rev_list_count(const std::string& repo_path, const std::string& range) {
  if (auto refusal = revision_argument_error(range)) return std::unexpected(std::move(*refusal));
  // "--" keeps a range that is also a file name from being read as a path.
  auto out = run_git_preview(repo_path, {"rev-list", "--count", range, "--"});
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) return std::unexpected(std::move(out->stderr_text));
  return read_count_or_zero(out->stdout_text);
}

std::expected<CommandResult, std::string> revert_to_commit_sync(std::string repo_path, std::string target) {
  std::string range = target + "..HEAD";
  std::string shown = display_command({"revert", "--no-edit", range});
  if (auto refusal = revision_argument_error(target)) return failure(std::move(shown), std::move(*refusal));

  auto branch = current_branch_name(repo_path);
  std::string branch_name = branch ? std::move(*branch) : std::string();

  auto ancestor = run_git_preview(repo_path, {"merge-base", "--is-ancestor", target, "HEAD"});
  if (!ancestor) return std::unexpected(std::move(ancestor.error()));
  if (!ancestor->success) return failure(std::move(shown), kNotInHistoryText);

  auto counted = run_git_preview(repo_path, {"rev-list", "--count", range, "--"});
  if (!counted) return std::unexpected(std::move(counted.error()));
  std::uint32_t commits = read_count_or_zero(counted->stdout_text);
  if (commits == 0) return failure(std::move(shown), kAlreadyCurrentText);

  auto unresolved = conflicted_files_sync(repo_path);
  if (!unresolved) return std::unexpected(std::move(unresolved.error()));
  auto state = pick_state(repo_path);
  if (!state) return std::unexpected(std::move(state.error()));
  if (!unresolved->empty()) {
    // A revert already stopped on these files: the conflict panel takes it from here.
    if (state->revert_head)
      return conflict_with_target(std::move(shown), std::move(branch_name), std::move(target), std::move(*unresolved));
    return failure(std::move(shown), kUnresolvedText);
  }
  if (state->any) return failure(std::move(shown), kUnderWayText);

  auto before = run_git_local(repo_path, {"rev-parse", "HEAD"});
  if (!before) return std::unexpected(std::move(before.error()));
  auto staged = run_git_local(repo_path, {"diff", "--cached", "--quiet"});
  if (!staged) return std::unexpected(std::move(staged.error()));

  auto reverted = run_git_write(repo_path, {"-c", "core.editor=true", "revert", "--no-edit", range});
  if (!reverted) return std::unexpected(std::move(reverted.error()));
  if (reverted->success) {
    auto after = run_git_local(repo_path, {"rev-parse", "HEAD"});
    if (!after) return std::unexpected(std::move(after.error()));
    return ok(std::move(shown), {{"after", short_hash(after->stdout_text)},
                                 {"before", short_hash(before->stdout_text)},
                                 {"commits", commits},
                                 {"target", target}});
  }

  auto files = conflicted_files_sync(repo_path);
  if (!files) return std::unexpected(std::move(files.error()));
  if (!files->empty())
    return conflict_with_target(std::move(shown), std::move(branch_name), std::move(target), std::move(*files));
  return failure(std::move(shown),
                 text::trim(reverted->stderr_text) + "\n\n" + back_out_sentence(repo_path, staged->success));
}

}  // namespace git::commands
