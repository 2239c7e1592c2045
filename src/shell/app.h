#pragma once
// Our web-view shell: an application builder with plugins and an invoke
// handler, and the run operation that opens the window "main" with the
// embedded front end and runs the event loop.

#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "config/app_context.h"
#include "shell/invocation.h"

namespace shell {

// A plugin owns the commands "plugin:<name>|<command>".
struct Plugin {
  std::string name;
  // Takes the call and returns true, or returns false for an unknown command.
  std::function<bool(const std::string& command, Invocation& call)> handle;
  std::string page_script;  // runs in the page at document start, before the front end
  // Called once with the application context before the window opens.
  std::function<void(const config::AppContext&)> setup = {};
};

using InvokeHandler = std::function<bool(Invocation&)>;

struct Builder {
  std::vector<Plugin> plugins;  // in registration order
  InvokeHandler invoke_handler;
};

struct RunOptions {
  bool automation = false;  // let WebKitWebDriver drive the window (end-to-end tests)
};

Builder default_builder();
void register_plugin(Builder& builder, Plugin plugin);
void set_invoke_handler(Builder& builder, InvokeHandler handler);

// Builds the application and runs its event loop until the window closes.
// Answers an error text when the application cannot be built.
std::expected<void, std::string> run(Builder builder, config::AppContext context, RunOptions options);

// The origin of the application's own scheme.
inline constexpr const char* kAppScheme = "vostrel";
inline constexpr const char* kAppOrigin = "vostrel://app";

// The shell's options, removed from argv (like GTK's own).
RunOptions take_shell_options(int& argc, char** argv);

}  // namespace shell
