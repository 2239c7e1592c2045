#pragma once
// The shell's plugins that the program registers, in this order: dialog,
// opener, updater, process, memory.

#include <filesystem>
#include <string>
#include <vector>

#include "shell/app.h"

namespace shell {

Plugin dialog_plugin();
Plugin opener_plugin();
Plugin updater_plugin();
Plugin process_plugin();
Plugin memory_plugin();

// The process plugin's restart: ends the live git runs and waits for their
// clean-up, as at the end of the program, then runs `executable` with `args`
// in place of this process. Returns only when that could not be started,
// with the reason; the program then goes on as before.
std::string restart_program(const std::filesystem::path& executable, const std::vector<std::string>& args);

}  // namespace shell
