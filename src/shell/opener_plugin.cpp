// The desktop's default handler for addresses and files:
// "plugin:opener|open_url" and "plugin:opener|open_path", and the page script
// that hands it links meant for a new window.

#include <gio/gio.h>

#include "ipc/answer.h"
#include "shell/gate.h"
#include "shell/opener_script.h"
#include "shell/plugin_args.h"
#include "shell/plugins.h"
#include "shell/renderer_environment.h"

namespace shell {
namespace {

std::expected<void, std::string> launch_default(const std::string& uri) {
  GError* error = nullptr;
  GAppLaunchContext* context = user_launch_context();
  bool launched = g_app_info_launch_default_for_uri(uri.c_str(), context, &error);
  g_object_unref(context);
  if (launched) return {};
  std::string text = "cannot open " + uri + ": " + (error ? error->message : "no application handles it");
  if (error) g_error_free(error);
  return std::unexpected(text);
}

// Opening with a named program would let the page choose what runs.
void refuse_named_program(const nlohmann::json& args, std::string_view command) {
  if (const nlohmann::json* with = ipc::find_arg(args, "with"); with && !with->is_null())
    ipc::reject_argument(command, "with", "only the desktop's default handler can be used");
}

// Reads the opener's target (`key` is "url" or "path") and judges it by the
// grant's and the module's scopes together: one allow entry must match and no
// deny entry may.
std::expected<std::string, std::string> opener_target(const Invocation& call, std::string_view key,
                                                      std::string_view command) {
  std::string target = ipc::String{key}.read(call.args, command);
  refuse_named_program(call.args, command);
  config::ScopeLists scope = call.scopes.command;
  scope.allow.insert(scope.allow.end(), call.scopes.global.allow.begin(), call.scopes.global.allow.end());
  scope.deny.insert(scope.deny.end(), call.scopes.global.deny.begin(), call.scopes.global.deny.end());
  if (!scope_allows(scope, key, target)) return std::unexpected("Not allowed to open " + std::string(key) + " " + target);
  return target;
}

void open_url(Invocation& call) {
  auto url = opener_target(call, "url", "plugin:opener|open_url");
  if (!url) return call.reject(url.error());
  auto opened = launch_default(*url);
  call.settle(opened ? std::expected<std::string, std::string>("null") : std::unexpected(opened.error()));
}

void open_path(Invocation& call) {
  auto path = opener_target(call, "path", "plugin:opener|open_path");
  if (!path) return call.reject(path.error());
  if (!g_path_is_absolute(path->c_str()) || !g_file_test(path->c_str(), G_FILE_TEST_EXISTS))
    return call.reject("cannot open " + *path + ": no such file or folder");
  char* uri = g_filename_to_uri(path->c_str(), nullptr, nullptr);
  auto opened = uri ? launch_default(uri) : std::unexpected("cannot open " + *path + ": not a valid file name");
  g_free(uri);
  call.settle(opened ? std::expected<std::string, std::string>("null") : std::unexpected(opened.error()));
}

}  // namespace

Plugin opener_plugin() {
  return Plugin{"opener",
                [](const std::string& command, Invocation& call) {
                  if (command == "open_url") return run_with_args(call, [&] { open_url(call); });
                  if (command == "open_path") return run_with_args(call, [&] { open_path(call); });
                  return false;
                },
                kOpenerLinkScript, nullptr};
}

}  // namespace shell
