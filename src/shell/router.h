#pragma once
// Where one call goes: "plugin:<name>|<command>" to that plugin, everything
// else to the program's invoke handler. A call that nobody takes is rejected
// with "command <name> not found".

#include <vector>

#include "config/app_context.h"
#include "shell/app.h"

namespace shell {

void route_invocation(const std::vector<Plugin>& plugins, const InvokeHandler& handler, Invocation& call);

// The shell's own plugins, added after the program's: "path" and "app".
void add_core_plugins(std::vector<Plugin>& plugins, const config::AppContext& context);

std::string not_found_text(const std::string& command);

}  // namespace shell
