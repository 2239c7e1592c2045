#include "command_table.h"

#include <array>

#include "git/availability.h"
#include "git/log.h"
#include "ipc/command.h"
#include "settings.h"
#include "shell/app_handle.h"

namespace {

using ipc::Args;

// Asynchronous commands, each run as one task on the worker pool.
constexpr auto kAsyncCommands = std::to_array<ipc::AsyncCommand>({
    {"check_git_available", [](const Args&) { return ipc::answer(git::check_git_available_sync()); }},
    {"commit_graph", [](const Args& a) {
       return ipc::call(git::log::commit_graph_sync, a, ipc::String{"repoPath"}, ipc::Unsigned{"limit"});
     }},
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
