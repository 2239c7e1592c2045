#pragma once
// Where one call goes: first through the permission gate, then
// "plugin:<name>|<command>" to that plugin and everything else to the
// program's invoke handler. A call that nobody takes is rejected with
// "command <name> not found".

#include <vector>

#include "config/app_context.h"
#include "shell/app.h"

namespace shell {

// The one window and its web view.
inline constexpr const char* kMainWindowLabel = "main";

void route_invocation(const config::AccessTable& access, const std::vector<Plugin>& plugins,
                      const InvokeHandler& handler, Invocation& call);

// The shell's own plugins, added after the program's: "path" and "app".
void add_core_plugins(std::vector<Plugin>& plugins, const config::AppContext& context);

std::string not_found_text(const std::string& command);

}  // namespace shell
