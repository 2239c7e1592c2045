/*
 * Sends a page's call through the permission gate, then to a plugin or the program's handler, and
 * rejects it if nobody takes it. A handler's true means it has taken charge of the answer, so the
 * router adds none. The core plugins built here follow that same contract.
 */
#include "shell/router.h"

#include <filesystem>

#include "ipc/answer.h"
#include "ipc/args.h"
#include "shell/gate.h"

namespace shell {

std::string not_found_text(const std::string& command) { return "command " + command + " not found"; }

void route_invocation(const config::AccessTable& access, const std::vector<Plugin>& plugins,
                      const InvokeHandler& handler, Invocation& call) {
  const std::string& name = call.command;
  auto passed = check_gate(access, GateRequest{name, kMainWindowLabel, kMainWindowLabel, call.origin});
  if (!passed) {
    call.reject(passed.error());
    return;
  }
  // Must be set before dispatch, since handlers such as the opener's judge their targets by these
  // scopes.
  call.scopes = std::move(*passed);
  if (name.starts_with("plugin:")) {
    auto bar = name.find('|');
    if (bar != std::string::npos) {
      // 7 is the length of "plugin:". For "plugin:path|join" the bar is at 11, giving the name
      // "path" and the command "join".
      std::string plugin_name = name.substr(7, bar - 7);
      std::string command = name.substr(bar + 1);
      // A plugin that returns false does not end the search, so a later one with the same name may
      // still take the command.
      for (const auto& plugin : plugins)
        if (plugin.name == plugin_name && plugin.handle && plugin.handle(command, call)) return;
    }
    call.reject(not_found_text(name));
    return;
  }
  if (!handler || !handler(call)) call.reject(not_found_text(name));
}

void add_core_plugins(std::vector<Plugin>& plugins, const config::AppContext& context) {
  plugins.push_back(Plugin{
      "app",
      [version = context.config.version](const std::string& command, Invocation& call) {
        if (command != "version") return false;
        call.resolve(ipc::to_wire(version));
        return true;
      },
      "", nullptr});
  plugins.push_back(Plugin{"path",
                           [](const std::string& command, Invocation& call) {
                             if (command != "join") return false;
                             try {
                               auto parts = ipc::OptionalStringArray{"paths"}.read(call.args, "plugin:path|join");
                               std::filesystem::path joined;
                               for (const auto& part : parts.value_or(std::vector<std::string>{}))
                                 joined /= part;
                               // Normalising works on the text alone, without the disk: "a", "..",
                               // "b" gives "b", and symlinks are not followed. No parts give an
                               // empty string.
                               call.resolve(ipc::to_wire(joined.lexically_normal().string()));
                             } catch (const ipc::InvalidArgument& e) {
                               call.reject(e.what());
                             }
                             return true;
                           },
                           "", nullptr});
}

}  // namespace shell
