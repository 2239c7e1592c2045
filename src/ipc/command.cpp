#include "ipc/command.h"

#include <cstdio>
#include <exception>

#include "shell/runtime.h"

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

void spawn_command(const AsyncCommand& command, shell::Invocation call) {
  shell::spawn_task([&command, call = std::move(call)]() mutable {
    call.settle(run_command(command, call.args));
  });
}

}  // namespace ipc
