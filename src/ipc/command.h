#pragma once
// The shape of one row of the command table. A row names the command and
// gives a function that reads the arguments in parameter order and runs the
// worker:
//
//   {"set_git_identity", [](const ipc::Args& a) {
//      return ipc::call(git::set_git_identity_sync, a,
//                       ipc::String{"repoPath"}, ipc::String{"name"}, ipc::String{"email"});
//    }},
//
// Arguments are read left to right and the first one that is not of its kind
// stops the call before the worker runs.

#include <string_view>
#include <tuple>
#include <utility>

#include "ipc/answer.h"
#include "ipc/args.h"
#include "shell/invocation.h"

namespace ipc {

struct Args {
  const nlohmann::json& json;
  std::string_view command;
};

using CommandBody = Answer (*)(const Args&);

// A command that writes to its repository (index, working tree, refs, stash,
// undo history) waits for the writes before it on the same repository.
enum class Access { reads, writes };

struct AsyncCommand {
  std::string_view name;
  CommandBody body;
  Access access = Access::reads;
};

// Runs one command body: the worker's outcome, the invalid-argument text, or
// "internal error: ..." (also written to standard error) when it throws.
Answer run_command(const AsyncCommand& command, const nlohmann::json& args);

// Whether the call goes to the remote lane of the worker pool: by name
// ("clone_repo", "pull", "push", "force_push"), and "run_raw_command" when its
// typed line starts with one of the console's remote words.
bool is_remote_call(std::string_view name, const nlohmann::json& args);

// Runs the command as one task on the worker pool and answers the call; a
// write takes its turn on the repository named by "repoPath" first. A call
// that cannot be queued is rejected with the internal-error text.
void spawn_command(const AsyncCommand& command, shell::Invocation call);

template <typename Worker, typename... Specs>
Answer call(Worker&& worker, const Args& args, const Specs&... specs) {
  // Braced initialisation evaluates its elements in order.
  std::tuple values{specs.read(args.json, args.command)...};
  return answer(std::apply(std::forward<Worker>(worker), std::move(values)));
}

}  // namespace ipc
