// Restarting the program: "plugin:process|restart" runs the installed
// executable in place of this process.

#include "shell/plugins.h"
#include "shell/runtime.h"
#include "shell/updater/updater.h"

namespace shell {

std::string restart_program(const std::filesystem::path& executable, const std::vector<std::string>& args) {
  // As at the end of the program: no git outlives it (a clone in progress
  // would go on, its folder left behind), and the clean-up runs first.
  shutdown_runtime();
  std::string error = updater::exec_program(executable, args);
  resume_runtime();
  return error;
}

Plugin process_plugin() {
  // Captured before anything can replace the executable on disk.
  struct Started {
    std::filesystem::path executable;
    std::vector<std::string> args;
  };
  auto started = std::make_shared<Started>();
  return Plugin{"process",
                [started](const std::string& command, Invocation& call) {
                  if (command != "restart") return false;
                  call.reject(restart_program(started->executable, started->args));
                  return true;
                },
                "",
                [started](const config::AppContext&) {
                  started->executable = updater::running_executable();
                  started->args = updater::running_arguments();
                }};
}

}  // namespace shell
