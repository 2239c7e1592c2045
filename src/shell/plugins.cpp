#include "shell/plugins.h"

namespace shell {
namespace {

// A plugin whose commands are not offered yet: every call is left to the
// router, which answers that the command was not found.
Plugin named_plugin(const char* name) {
  return Plugin{name, [](const std::string&, Invocation&) { return false; }, ""};
}

}  // namespace

Plugin dialog_plugin() { return named_plugin("dialog"); }
Plugin opener_plugin() { return named_plugin("opener"); }
Plugin updater_plugin() { return named_plugin("updater"); }
Plugin process_plugin() { return named_plugin("process"); }

}  // namespace shell
