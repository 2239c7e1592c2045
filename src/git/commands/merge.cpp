/*
 * Foretells a merge and carries it out. Both paths check the target, then count its new commits
 * and ask whether HEAD is its ancestor; the preview goes on to a trial merge that leaves the
 * working tree alone, the other to the real one. A merge that git refuses or stops comes back as a
 * CommandResult with the shown command, while a run that could not be made is the error text.
 */
#include "git/commands/merge.h"

#include "git/commands/conflicts.h"
#include "git/commands/merge_tree.h"
#include "git/commands/revert.h"
#include "git/commands/revision_arg.h"
#include "git/repo_access.h"
#include "git/runner.h"

namespace git::commands {

void to_json(nlohmann::ordered_json& j, const MergePreview& value) {
  j = nlohmann::ordered_json{{"outcome", value.outcome},
                             {"commits", value.commits},
                             {"files", value.files},
                             {"current_branch", value.current_branch}};
}

namespace {

// HEAD is the target or one of its ancestors; a failed or timed-out check
// counts as no.
std::expected<bool, std::string> head_is_ancestor_of(const std::string& repo_path, const std::string& target) {
  // The exit status is the answer. A commit counts as its own ancestor.
  auto out = run_git_preview(repo_path, {"merge-base", "--is-ancestor", "HEAD", target});
  if (!out) return std::unexpected(std::move(out.error()));
  return out->success;
}

}  // namespace

std::expected<MergePreview, std::string> merge_preview_sync(std::string repo_path, std::string target) {
  if (auto refusal = revision_argument_error(target)) return std::unexpected(std::move(*refusal));
  auto branch = current_branch_name(repo_path);
  if (!branch) return std::unexpected(std::move(branch.error()));
  // Counts what the target has and HEAD lacks: with HEAD at A-B-C and the target at A-B-D-E the
  // answer is 2.
  auto commits = rev_list_count(repo_path, "HEAD.." + target);
  if (!commits) return std::unexpected(std::move(commits.error()));
  MergePreview preview{"fastForward", *commits, {}, std::move(*branch)};

  auto ancestor = head_is_ancestor_of(repo_path, target);
  if (!ancestor) return std::unexpected(std::move(ancestor.error()));
  // Moving a branch forward can't conflict, so no trial is needed. A target equal to HEAD also
  // ends here, with 0 commits; one behind HEAD goes on and comes out "clean" with 0.
  if (*ancestor) return preview;

  // "-z" prints the conflicted paths exactly as stored, never quoted.
  auto tree = run_git_preview(repo_path, {"merge-tree", "--write-tree", "-z", "HEAD", target});
  if (!tree) return std::unexpected(std::move(tree.error()));
  preview.outcome = "clean";
  if (tree->success) return preview;
  preview.files = parse_merge_tree_conflict_files(tree->stdout_text);
  // Git also exits with a failure on real errors; without conflicted paths it is one of those.
  if (preview.files.empty()) return std::unexpected(std::move(tree->stderr_text));
  preview.outcome = "conflict";
  return preview;
}

std::expected<CommandResult, std::string> merge_branch_sync(std::string repo_path, std::string target) {
  std::string shown = display_command({"merge", "--no-edit", target});
  if (auto refusal = revision_argument_error(target)) return failure(std::move(shown), std::move(*refusal));
  auto branch_read = current_branch_name(repo_path);
  // An unreadable branch name is only left empty here, while the preview stops on it.
  std::string branch = branch_read ? std::move(*branch_read) : std::string();
  // This count and the ancestor check must precede the merge: once HEAD has moved, the range would
  // be empty.
  auto commits = rev_list_count(repo_path, "HEAD.." + target);
  if (!commits) return std::unexpected(std::move(commits.error()));
  auto fast_forward = head_is_ancestor_of(repo_path, target);
  if (!fast_forward) return std::unexpected(std::move(fast_forward.error()));

  auto before = run_git_local(repo_path, {"rev-parse", "HEAD"});
  if (!before) return std::unexpected(std::move(before.error()));
  auto out = run_git_write(repo_path, {"-c", "core.editor=true", "merge", "--no-edit", target});
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) {
    // Unmerged paths tell a conflict from a refusal, such as local changes that would be
    // overwritten, which leaves none.
    auto files = conflicted_files_sync(repo_path);
    if (!files) return std::unexpected(std::move(files.error()));
    if (!files->empty())
      return conflict_with_target(std::move(shown), std::move(branch), std::move(target), std::move(*files));
    return failure(std::move(shown), std::move(out->stderr_text));
  }
  auto after = run_git_local(repo_path, {"rev-parse", "HEAD"});
  if (!after) return std::unexpected(std::move(after.error()));
  nlohmann::json data = {{"after", short_hash(after->stdout_text)},
                         {"before", short_hash(before->stdout_text)},
                         {"branch", std::move(branch)},
                         {"commits", *commits},
                         {"fastForward", *fast_forward},
                         {"target", std::move(target)}};
  return ok(std::move(shown), std::move(data));
}

}  // namespace git::commands
