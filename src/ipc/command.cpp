#include "ipc/command.h"

#include <cstdio>
#include <exception>

#include "git/raw.h"
#include "ipc/write_turns.h"
#include "shell/runtime.h"
#include "text.h"

namespace ipc {
namespace {

Answer internal_error(std::string_view command, std::string_view what) {
  std::string text = "internal error: task `" + std::string(command) + "` failed: " + std::string(what);
  std::fprintf(stderr, "vostrel: %s\n", text.c_str());
  return std::unexpected(std::move(text));
}

}  // namespace

Answer run_command(const AsyncCommand& command, const nlohmann::json& args) {
  try {
    return command.body(Args{args, command.name});
  } catch (const InvalidArgument& e) {
    return std::unexpected(std::string(e.what()));
  } catch (const std::exception& e) {
    return internal_error(command.name, e.what());
  } catch (...) {
    return internal_error(command.name, "unknown exception");
  }
}

bool is_remote_call(std::string_view name, const nlohmann::json& args) {
  static constexpr std::string_view kRemoteCommands[] = {"clone_repo", "pull", "push", "force_push"};
  for (std::string_view remote : kRemoteCommands)
    if (name == remote) return true;
  if (name != "run_raw_command") return false;
  const nlohmann::json* input = find_arg(args, "input");
  if (!input || !input->is_string()) return false;
  // A console line is remote when the console runs it as a remote run.
  auto words = git::raw::split_command_line(git::raw::without_git_word(input->get_ref<const std::string&>()));
  return !words.empty() && git::raw::console_word_is_remote(words.front());
}

void spawn_command(const AsyncCommand& command, shell::Invocation call) {
  shell::Lane lane = is_remote_call(command.name, call.args) ? shell::Lane::remote : shell::Lane::local;
  // The responder is shared, so the call can still be answered when the task
  // (which owns the call) could not be queued.
  shell::Responder respond = call.respond;
  auto refuse = [&command, respond](std::string why) {
    respond(shell::Reply{false, internal_error(command.name, why).error()});
  };
  // A write without a usable repository path runs at once: its arguments refuse it.
  const nlohmann::json* repo_path = command.access == Access::writes ? find_arg(call.args, "repoPath") : nullptr;
  std::string key = repo_path && repo_path->is_string() ? repository_key(repo_path->get_ref<const std::string&>()) : "";
  auto task = [&command, call = std::move(call)]() mutable { call.settle(run_command(command, call.args)); };
  auto queued =
      key.empty() ? shell::spawn_task(std::move(task), lane) : spawn_in_turn(key, std::move(task), lane, refuse);
  if (!queued) refuse(std::move(queued.error()));
}

}  // namespace ipc
