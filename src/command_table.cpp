#include "command_table.h"

#include <array>

#include "git/availability.h"
#include "git/clone.h"
#include "git/commands/branch_ops.h"
#include "git/commands/branches.h"
#include "git/commands/commit.h"
#include "git/commands/merge.h"
#include "git/commands/rebase.h"
#include "git/commands/conflicts.h"
#include "git/commands/continuations.h"
#include "git/commands/previews.h"
#include "git/commands/pull.h"
#include "git/commands/push.h"
#include "git/commands/revert.h"
#include "git/commands/stash.h"
#include "git/commands/status.h"
#include "git/identity.h"
#include "git/log.h"
#include "git/raw.h"
#include "git/repo_access.h"
#include "ipc/command.h"
#include "settings.h"
#include "shell/app_handle.h"

namespace {

using ipc::Args;

// Asynchronous commands, each run as one task on the worker pool.
constexpr auto kAsyncCommands = std::to_array<ipc::AsyncCommand>({
    {"check_git_available", [](const Args&) { return ipc::answer(git::check_git_available_sync()); }},
    {"open_repo", [](const Args& a) { return ipc::call(git::open_repo_sync, a, ipc::String{"path"}); }},
    {"init_repo", [](const Args& a) { return ipc::call(git::init_repo_sync, a, ipc::String{"path"}, ipc::OptionalString{"remoteUrl"}); }},
    {"clone_repo", [](const Args& a) { return ipc::call(git::clone_repo_sync, a, ipc::String{"url"}, ipc::String{"destinationDir"}); }},
    {"check_git_identity", [](const Args& a) { return ipc::call(git::check_git_identity_sync, a, ipc::String{"repoPath"}); }},
    {"set_git_identity", [](const Args& a) { return ipc::call(git::set_git_identity_sync, a, ipc::String{"repoPath"}, ipc::String{"name"}, ipc::String{"email"}); }},
    {"commit_graph", [](const Args& a) { return ipc::call(git::log::commit_graph_sync, a, ipc::String{"repoPath"}, ipc::Unsigned{"limit"}); }},
    {"status", [](const Args& a) { return ipc::call(git::commands::status_sync, a, ipc::String{"repoPath"}); }},
    {"stage_file", [](const Args& a) { return ipc::call(git::commands::stage_file_sync, a, ipc::String{"repoPath"}, ipc::String{"path"}); }},
    {"unstage_file", [](const Args& a) { return ipc::call(git::commands::unstage_file_sync, a, ipc::String{"repoPath"}, ipc::String{"path"}); }},
    {"discard_file", [](const Args& a) { return ipc::call(git::commands::discard_file_sync, a, ipc::String{"repoPath"}, ipc::String{"path"}); }},
    {"commit", [](const Args& a) { return ipc::call(git::commands::commit_sync, a, ipc::String{"repoPath"}, ipc::String{"message"}); }},
    {"repo_fingerprint", [](const Args& a) { return ipc::call(git::commands::repo_fingerprint_sync, a, ipc::String{"repoPath"}); }},
    {"list_branches", [](const Args& a) { return ipc::call(git::commands::list_branches_sync, a, ipc::String{"repoPath"}); }},
    {"pull", [](const Args& a) { return ipc::call(git::commands::pull_sync, a, ipc::String{"repoPath"}); }},
    {"push", [](const Args& a) { return ipc::call(git::commands::push_sync, a, ipc::String{"repoPath"}); }},
    {"force_push", [](const Args& a) { return ipc::call(git::commands::force_push_sync, a, ipc::String{"repoPath"}); }},
    {"create_branch", [](const Args& a) { return ipc::call(git::commands::create_branch_sync, a, ipc::String{"repoPath"}, ipc::String{"name"}, ipc::String{"startPoint"}); }},
    {"switch_branch", [](const Args& a) { return ipc::call(git::commands::switch_branch_sync, a, ipc::String{"repoPath"}, ipc::String{"branch"}); }},
    {"undo_create_branch", [](const Args& a) { return ipc::call(git::commands::undo_create_branch_sync, a, ipc::String{"repoPath"}, ipc::String{"name"}, ipc::String{"startPoint"}); }},
    {"merge_preview", [](const Args& a) { return ipc::call(git::commands::merge_preview_sync, a, ipc::String{"repoPath"}, ipc::String{"target"}); }},
    {"merge_branch", [](const Args& a) { return ipc::call(git::commands::merge_branch_sync, a, ipc::String{"repoPath"}, ipc::String{"target"}); }},
    {"rebase_preflight", [](const Args& a) { return ipc::call(git::commands::rebase_preflight_sync, a, ipc::String{"repoPath"}, ipc::String{"target"}); }},
    {"rebase_branch", [](const Args& a) { return ipc::call(git::commands::rebase_branch_sync, a, ipc::String{"repoPath"}, ipc::String{"target"}); }},
    {"rebase_status", [](const Args& a) { return ipc::call(git::commands::rebase_status_sync, a, ipc::String{"repoPath"}); }},
    {"revert_to_commit", [](const Args& a) { return ipc::call(git::commands::revert_to_commit_sync, a, ipc::String{"repoPath"}, ipc::String{"target"}); }},
    {"continue_revert", [](const Args& a) { return ipc::call(git::commands::continue_revert_sync, a, ipc::String{"repoPath"}); }},
    {"abort_revert", [](const Args& a) { return ipc::call(git::commands::abort_revert_sync, a, ipc::String{"repoPath"}); }},
    {"continue_merge", [](const Args& a) { return ipc::call(git::commands::continue_merge_sync, a, ipc::String{"repoPath"}); }},
    {"abort_merge", [](const Args& a) { return ipc::call(git::commands::abort_merge_sync, a, ipc::String{"repoPath"}); }},
    {"continue_rebase", [](const Args& a) { return ipc::call(git::commands::continue_rebase_sync, a, ipc::String{"repoPath"}); }},
    {"abort_rebase", [](const Args& a) { return ipc::call(git::commands::abort_rebase_sync, a, ipc::String{"repoPath"}); }},
    {"conflicted_files", [](const Args& a) { return ipc::call(git::commands::conflicted_files_sync, a, ipc::String{"repoPath"}); }},
    {"has_conflict_markers", [](const Args& a) { return ipc::call(git::commands::has_conflict_markers_sync, a, ipc::String{"repoPath"}, ipc::String{"path"}); }},
    {"diff_name_status", [](const Args& a) { return ipc::call(git::commands::diff_name_status_sync, a, ipc::String{"repoPath"}, ipc::String{"range"}); }},
    {"stash", [](const Args& a) { return ipc::call(git::commands::stash_sync, a, ipc::String{"repoPath"}, ipc::OptionalString{"message"}, ipc::OptionalStringArray{"paths"}); }},
    {"list_stashes", [](const Args& a) { return ipc::call(git::commands::list_stashes_sync, a, ipc::String{"repoPath"}); }},
    {"apply_stash", [](const Args& a) { return ipc::call(git::commands::apply_stash_sync, a, ipc::String{"repoPath"}, ipc::String{"stashRef"}); }},
    {"pop_stash", [](const Args& a) { return ipc::call(git::commands::pop_stash_sync, a, ipc::String{"repoPath"}, ipc::String{"stashRef"}); }},
    {"drop_stash", [](const Args& a) { return ipc::call(git::commands::drop_stash_sync, a, ipc::String{"repoPath"}, ipc::String{"stashRef"}); }},
    {"stash_pop", [](const Args& a) { return ipc::call(git::commands::stash_pop_sync, a, ipc::String{"repoPath"}); }},
    {"run_raw_command", [](const Args& a) { return ipc::call(git::raw::run_raw_command_sync, a, ipc::String{"repoPath"}, ipc::String{"input"}); }},
});

template <std::size_t N>
const ipc::AsyncCommand* find_command(const std::array<ipc::AsyncCommand, N>& table, std::string_view name) {
  for (const auto& row : table)
    if (row.name.size() == name.size() && row.name == name) return &row;
  return nullptr;
}

bool dispatch_sync(shell::Invocation& invocation) {
  const std::string& name = invocation.command;
  if (name == "check_tour_offered") {
    auto offered = settings::check_tour_offered(*invocation.app);
    invocation.settle(ipc::answer(std::move(offered)));
    return true;
  }
  if (name == "mark_tour_offered") {
    auto marked = settings::mark_tour_offered(*invocation.app);
    invocation.settle(ipc::answer(std::move(marked)));
    return true;
  }
  return false;
}

}  // namespace

bool dispatch_ipc_command(shell::Invocation& invocation) {
  if (const ipc::AsyncCommand* command = find_command(kAsyncCommands, invocation.command)) {
    ipc::spawn_command(*command, std::move(invocation));
    return true;
  }
  return dispatch_sync(invocation);
}
