/*
 * Routes a request by its command name to the git, settings or undo history function that answers
 * it. A table row ties a name to a handler that lists the argument keys to read, and may mark the
 * command as a write. The entry point searches that table first and gives a match, with the whole
 * invocation, to ipc::spawn_command. Names not in the table go on to two settings commands, which
 * are answered before the call returns. The boolean result says whether the name was recognised,
 * not whether the command succeeded.
 */
#include "command_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "git/availability.h"
#include "git/clone.h"
#include "git/commands/branch_ops.h"
#include "git/commands/branches.h"
#include "git/commands/commit.h"
#include "git/commands/merge.h"
#include "git/commands/rebase.h"
#include "git/commands/conflicts.h"
#include "git/commands/continuations.h"
#include "git/commands/paused_state.h"
#include "git/commands/hunks.h"
#include "git/commands/previews.h"
#include "git/commands/pull.h"
#include "git/commands/push.h"
#include "git/commands/revert.h"
#include "git/commands/reset.h"
#include "git/commands/stash.h"
#include "git/commands/status.h"
#include "git/identity.h"
#include "git/log.h"
#include "git/raw.h"
#include "git/repo_access.h"
#include "ipc/command.h"
#include "ipc/graph_answer.h"
#include "settings.h"
#include "shell/app_handle.h"
#include "undo_history.h"

namespace {

using ipc::Args;

// The three line commands: the chosen lines as a set, then the shared applier
// with the diff, direction and apply arguments of the command.
template <bool Staged, bool Reverse>
auto hunk_lines_applier(std::vector<std::string> apply_args) {
  // The closure owns its apply arguments, because the factory's parameter is gone once the factory
  // returns. Its parameters follow the order of the keys in the table rows: repoPath, path,
  // hunkIndex, lines, hunkText. A change of order here has to be made in all three line rows too.
  // Staged is not another word for --cached: stage_hunk_lines passes false together with --cached,
  // and only unstage_hunk_lines passes true.
  return [apply_args = std::move(apply_args)](std::string repo_path, std::string path, std::uint64_t hunk_index,
                                              std::vector<std::uint64_t> lines, std::optional<std::string> seen_hunk) {
    // Building a set sorts the chosen line numbers and drops repeats, so 4, 2, 4 becomes 2, 4. The
    // order in which lines were picked therefore has no effect on the patch. An empty list becomes
    // an empty set and is passed on as it is.
    std::set<std::uint64_t> selection(lines.begin(), lines.end());
    // Reverse goes before Staged here, the opposite of the template parameter order. Both are
    // plain booleans, so swapping them would still compile. For discard_hunk_lines, declared with
    // false and true, the call passes true for Reverse and false for Staged. The strings are moved
    // because the closure received its own copies, while apply_args stays in the closure.
    return git::commands::apply_selected_hunk_lines(std::move(repo_path), std::move(path), hunk_index, selection,
                                                    Reverse, apply_args, Staged, std::move(seen_hunk));
  };
}

// Builds the handler that applies an entire hunk. The two rows using it differ only in their git
// arguments: --cached applies the patch to the index alone, and --reverse without it takes the
// hunk back out of the working tree. Neither passes --recount, so git relies on the line counts in
// the hunk header; the line commands add that option to have git work the counts out from the
// patch body.
auto whole_hunk_applier(std::vector<std::string> apply_args) {
  // The vector is moved into the closure, which then needs nothing from the factory. The table is
  // constexpr, so a row does not store this closure; its handler builds a new one, with its own
  // argument list, each time the command runs.
  return [apply_args = std::move(apply_args)](std::string repo_path, std::string path, std::uint64_t hunk_index) {
    // The hunk index is passed on unchanged, with no range check at this level. Since the lambda
    // is not mutable, apply_args is const inside it and a call leaves the closure's list intact.
    return git::commands::apply_one_hunk(std::move(repo_path), std::move(path), hunk_index, apply_args);
  };
}

// Asynchronous commands, each run as one task on the worker pool. Those
// marked as writes change the repository (index, working tree, refs, stash,
// undo history; the console's lines may do any of these) and take turns on it.
constexpr auto kAsyncCommands = std::to_array<ipc::AsyncCommand>({
    {"check_git_available", [](const Args&) { return ipc::answer(git::take_git_check()); }},
    {"open_repo", [](const Args& a) { return ipc::call(git::open_repo_sync, a, ipc::String{"path"}); }},
    {"init_repo", [](const Args& a) { return ipc::call(git::init_repo_sync, a, ipc::String{"path"}, ipc::OptionalString{"remoteUrl"}); }},
    {"clone_repo", [](const Args& a) { return ipc::call(git::clone_repo_sync, a, ipc::String{"url"}, ipc::String{"destinationDir"}); }},
    {"check_git_identity", [](const Args& a) { return ipc::call(git::check_git_identity_sync, a, ipc::String{"repoPath"}); }},
    {"set_git_identity", [](const Args& a) { return ipc::call(git::set_git_identity_sync, a, ipc::String{"repoPath"}, ipc::String{"name"}, ipc::String{"email"}); }},
    {"commit_graph", [](const Args& a) { return ipc::call(git::log::commit_graph_sync, a, ipc::String{"repoPath"}, ipc::Unsigned{"limit"}); }},
    {"status", [](const Args& a) { return ipc::call(git::commands::status_sync, a, ipc::String{"repoPath"}); }},
    {"stage_file", [](const Args& a) { return ipc::call(git::commands::stage_file_sync, a, ipc::String{"repoPath"}, ipc::String{"path"}); }, ipc::Access::writes},
    {"unstage_file", [](const Args& a) { return ipc::call(git::commands::unstage_file_sync, a, ipc::String{"repoPath"}, ipc::String{"path"}); }, ipc::Access::writes},
    {"discard_file", [](const Args& a) { return ipc::call(git::commands::discard_file_sync, a, ipc::String{"repoPath"}, ipc::String{"path"}); }, ipc::Access::writes},
    {"file_hunks", [](const Args& a) { return ipc::call(git::commands::file_hunks_sync, a, ipc::String{"repoPath"}, ipc::String{"path"}); }},
    {"file_diff", [](const Args& a) { return ipc::call(git::commands::file_diff_sync, a, ipc::String{"repoPath"}, ipc::String{"path"}, ipc::Bool{"staged"}); }},
    {"stage_hunk", [](const Args& a) { return ipc::call(whole_hunk_applier({"apply", "--cached"}), a, ipc::String{"repoPath"}, ipc::String{"path"}, ipc::Unsigned{"hunkIndex"}); }, ipc::Access::writes},
    {"discard_hunk", [](const Args& a) { return ipc::call(whole_hunk_applier({"apply", "--reverse"}), a, ipc::String{"repoPath"}, ipc::String{"path"}, ipc::Unsigned{"hunkIndex"}); }, ipc::Access::writes},
    {"stage_hunk_lines", [](const Args& a) { return ipc::call(hunk_lines_applier<false, false>({"apply", "--cached", "--recount"}), a, ipc::String{"repoPath"}, ipc::String{"path"}, ipc::Unsigned{"hunkIndex"}, ipc::UnsignedArray{"lines"}, ipc::OptionalString{"hunkText"}); }, ipc::Access::writes},
    {"unstage_hunk_lines", [](const Args& a) { return ipc::call(hunk_lines_applier<true, true>({"apply", "--cached", "--reverse", "--recount"}), a, ipc::String{"repoPath"}, ipc::String{"path"}, ipc::Unsigned{"hunkIndex"}, ipc::UnsignedArray{"lines"}, ipc::OptionalString{"hunkText"}); }, ipc::Access::writes},
    {"discard_hunk_lines", [](const Args& a) { return ipc::call(hunk_lines_applier<false, true>({"apply", "--reverse", "--recount"}), a, ipc::String{"repoPath"}, ipc::String{"path"}, ipc::Unsigned{"hunkIndex"}, ipc::UnsignedArray{"lines"}, ipc::OptionalString{"hunkText"}); }, ipc::Access::writes},
    {"list_branches", [](const Args& a) { return ipc::call(git::commands::list_branches_sync, a, ipc::String{"repoPath"}); }},
    {"pull", [](const Args& a) { return ipc::call(git::commands::pull_sync, a, ipc::String{"repoPath"}); }, ipc::Access::writes},
    {"push", [](const Args& a) { return ipc::call(git::commands::push_sync, a, ipc::String{"repoPath"}); }, ipc::Access::writes},
    {"force_push", [](const Args& a) { return ipc::call(git::commands::force_push_sync, a, ipc::String{"repoPath"}, ipc::OptionalString{"expectedHash"}); }, ipc::Access::writes},
    {"commit", [](const Args& a) { return ipc::call(git::commands::commit_sync, a, ipc::String{"repoPath"}, ipc::String{"message"}); }, ipc::Access::writes},
    {"repo_fingerprint", [](const Args& a) { return ipc::call(git::commands::repo_fingerprint_sync, a, ipc::String{"repoPath"}); }},
    {"create_branch", [](const Args& a) { return ipc::call(git::commands::create_branch_sync, a, ipc::String{"repoPath"}, ipc::String{"name"}, ipc::String{"startPoint"}); }, ipc::Access::writes},
    {"switch_branch", [](const Args& a) { return ipc::call(git::commands::switch_branch_sync, a, ipc::String{"repoPath"}, ipc::String{"branch"}); }, ipc::Access::writes},
    {"undo_create_branch", [](const Args& a) { return ipc::call(git::commands::undo_create_branch_sync, a, ipc::String{"repoPath"}, ipc::String{"name"}, ipc::String{"startPoint"}); }, ipc::Access::writes},
    {"merge_preview", [](const Args& a) { return ipc::call(git::commands::merge_preview_sync, a, ipc::String{"repoPath"}, ipc::String{"target"}); }},
    {"merge_branch", [](const Args& a) { return ipc::call(git::commands::merge_branch_sync, a, ipc::String{"repoPath"}, ipc::String{"target"}); }, ipc::Access::writes},
    {"rebase_preflight", [](const Args& a) { return ipc::call(git::commands::rebase_preflight_sync, a, ipc::String{"repoPath"}, ipc::String{"target"}); }},
    {"rebase_branch", [](const Args& a) { return ipc::call(git::commands::rebase_branch_sync, a, ipc::String{"repoPath"}, ipc::String{"target"}); }, ipc::Access::writes},
    {"rebase_status", [](const Args& a) { return ipc::call(git::commands::rebase_status_sync, a, ipc::String{"repoPath"}); }},
    {"revert_to_commit", [](const Args& a) { return ipc::call(git::commands::revert_to_commit_sync, a, ipc::String{"repoPath"}, ipc::String{"target"}); }, ipc::Access::writes},
    {"continue_revert", [](const Args& a) { return ipc::call(git::commands::continue_revert_sync, a, ipc::String{"repoPath"}); }, ipc::Access::writes},
    {"abort_revert", [](const Args& a) { return ipc::call(git::commands::abort_revert_sync, a, ipc::String{"repoPath"}); }, ipc::Access::writes},
    {"continue_merge", [](const Args& a) { return ipc::call(git::commands::continue_merge_sync, a, ipc::String{"repoPath"}); }, ipc::Access::writes},
    {"abort_merge", [](const Args& a) { return ipc::call(git::commands::abort_merge_sync, a, ipc::String{"repoPath"}); }, ipc::Access::writes},
    {"continue_rebase", [](const Args& a) { return ipc::call(git::commands::continue_rebase_sync, a, ipc::String{"repoPath"}); }, ipc::Access::writes},
    {"abort_rebase", [](const Args& a) { return ipc::call(git::commands::abort_rebase_sync, a, ipc::String{"repoPath"}); }, ipc::Access::writes},
    {"conflicted_files", [](const Args& a) { return ipc::call(git::commands::conflicted_files_sync, a, ipc::String{"repoPath"}); }},
    {"paused_operation", [](const Args& a) { return ipc::call(git::commands::paused_operation_sync, a, ipc::String{"repoPath"}); }},
    {"working_tree_top", [](const Args& a) { return ipc::call(git::commands::working_tree_top_sync, a, ipc::String{"repoPath"}); }},
    {"has_conflict_markers", [](const Args& a) { return ipc::call(git::commands::has_conflict_markers_sync, a, ipc::String{"repoPath"}, ipc::String{"path"}); }},
    {"diff_name_status", [](const Args& a) { return ipc::call(git::commands::diff_name_status_sync, a, ipc::String{"repoPath"}, ipc::String{"range"}); }},
    {"range_merges", [](const Args& a) { return ipc::call(git::commands::range_merges_sync, a, ipc::String{"repoPath"}, ipc::String{"range"}); }},
    {"stash", [](const Args& a) { return ipc::call(git::commands::stash_sync, a, ipc::String{"repoPath"}, ipc::OptionalString{"message"}, ipc::OptionalStringArray{"paths"}, ipc::OptionalBool{"includeUntracked"}); }, ipc::Access::writes},
    {"list_stashes", [](const Args& a) { return ipc::call(git::commands::list_stashes_sync, a, ipc::String{"repoPath"}); }},
    {"apply_stash", [](const Args& a) { return ipc::call(git::commands::apply_stash_sync, a, ipc::String{"repoPath"}, ipc::String{"stashRef"}, ipc::OptionalString{"stashHash"}); }, ipc::Access::writes},
    {"pop_stash", [](const Args& a) { return ipc::call(git::commands::pop_stash_sync, a, ipc::String{"repoPath"}, ipc::String{"stashRef"}, ipc::OptionalString{"stashHash"}); }, ipc::Access::writes},
    {"drop_stash", [](const Args& a) { return ipc::call(git::commands::drop_stash_sync, a, ipc::String{"repoPath"}, ipc::String{"stashRef"}, ipc::OptionalString{"stashHash"}); }, ipc::Access::writes},
    {"stash_pop", [](const Args& a) { return ipc::call(git::commands::stash_pop_sync, a, ipc::String{"repoPath"}, ipc::OptionalString{"stashHash"}); }, ipc::Access::writes},
    {"reset_preflight", [](const Args& a) { return ipc::call(git::commands::reset_preflight_sync, a, ipc::String{"repoPath"}, ipc::String{"targetHash"}); }},
    {"reset_to_commit", [](const Args& a) { return ipc::call(git::commands::reset_to_commit_sync, a, ipc::String{"repoPath"}, ipc::String{"targetHash"}, ipc::String{"mode"}, ipc::OptionalString{"expectedBranch"}, ipc::OptionalString{"expectedHead"}, ipc::OptionalBool{"expectedUncommitted"}, ipc::OptionalString{"expectedChangesStamp"}); }, ipc::Access::writes},
    {"hard_reset_to", [](const Args& a) { return ipc::call(git::commands::hard_reset_to_sync, a, ipc::String{"repoPath"}, ipc::String{"targetHash"}); }, ipc::Access::writes},
    {"uncommit_to", [](const Args& a) { return ipc::call(git::commands::uncommit_to_sync, a, ipc::String{"repoPath"}, ipc::String{"targetHash"}); }, ipc::Access::writes},
    {"head_state", [](const Args& a) { return ipc::call(git::commands::head_state_sync, a, ipc::String{"repoPath"}); }},
    {"load_undo_history", [](const Args& a) { return ipc::call(undo_history::load_undo_history_sync, a, ipc::String{"repoPath"}); }},
    {"save_undo_history", [](const Args& a) { return ipc::call(undo_history::save_undo_history_sync, a, ipc::String{"repoPath"}, ipc::RecordArray<undo_history::UndoHistoryEntry>{"entries"}); }, ipc::Access::writes},
    {"run_raw_command", [](const Args& a) { return ipc::call(git::raw::run_raw_command_sync, a, ipc::String{"repoPath"}, ipc::String{"input"}); }, ipc::Access::writes},
});

// Looks a command up by its exact, case-sensitive name. The size N is deduced, so adding a row
// needs no count to be updated. The result points into the table given, which is why the table is
// taken by reference: a pointer into a by-value copy would dangle after the return.
template <std::size_t N>
const ipc::AsyncCommand* find_command(const std::array<ipc::AsyncCommand, N>& table, std::string_view name) {
  // Rows are tried in table order and the first match wins, so a second row with the same name
  // would not be reached. The loop variable must stay a reference, because its address is
  // returned. The length test settles "stash" against "status" at once (5 and 6), while "pull" and
  // "push" (both 4) go on to the text comparison.
  for (const auto& row : table)
    if (row.name.size() == name.size() && row.name == name) return &row;
  // Null is an ordinary outcome, not an error: the caller takes it as the sign to try the settings
  // commands.
  return nullptr;
}

// Handles the commands that work on the application's settings and not on a repository. They run
// on the calling thread, without spawn_command, so they take no turn among the writes and hold up
// the caller until they finish. The app pointer is dereferenced for these two names and must be
// set when either arrives; other names do not touch it.
bool dispatch_sync(shell::Invocation& invocation) {
  const std::string& name = invocation.command;
  if (name == "check_tour_offered") {
    auto offered = settings::check_tour_offered(*invocation.app);
    // The request is settled before true is returned, so here true means the answer has already
    // been given.
    invocation.settle(ipc::answer(std::move(offered)));
    return true;
  }
  if (name == "mark_tour_offered") {
    auto marked = settings::mark_tour_offered(*invocation.app);
    invocation.settle(ipc::answer(std::move(marked)));
    return true;
  }
  // Neither name matched, so the invocation is still whole and unsettled, and the caller can
  // answer it in its own way.
  return false;
}

}  // namespace

// Takes the invocation by reference but may give its contents away. After true the caller must not
// use it again or settle it, since it was either moved into a task or already answered. After
// false it is unchanged. The table comes first, so a name present in both places would run as a
// table command.
bool dispatch_ipc_command(shell::Invocation& invocation) {
  // The name is read from the invocation before anything is moved. The pointer found refers to the
  // static table and not to the invocation, so it stays valid after the move and for as long as a
  // task may need the row.
  if (const ipc::AsyncCommand* command = find_command(kAsyncCommands, invocation.command)) {
    // Nothing below this call in the branch may read the invocation, its command name included.
    ipc::spawn_command(*command, std::move(invocation));
    // True is returned once the command is handed over, and the work may still be waiting or
    // running. A failure inside it reaches the requester through the answer, not through this
    // result.
    return true;
  }
  // For "check_tour_offered" the search gives null and this call answers it. A name unknown to
  // both, an empty one included, ends as false.
  return dispatch_sync(invocation);
}
