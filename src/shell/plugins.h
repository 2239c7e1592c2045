#pragma once
// The shell's plugins that the program registers, in this order: dialog,
// opener, updater, process, memory.

#include "shell/app.h"

namespace shell {

Plugin dialog_plugin();
Plugin opener_plugin();
Plugin updater_plugin();
Plugin process_plugin();
Plugin memory_plugin();

}  // namespace shell
