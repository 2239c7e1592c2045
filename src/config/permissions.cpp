/*
 * Builds the table of what the window labelled "main" may call. main_window_access turns each
 * module and command pair from default_grants into a key with a grant, then adds the opener
 * module's open_path by hand, because that entry alone carries a scope id. The id leads to an
 * entry in command_scopes, while global_scopes is keyed by module name.
 */
#include "config/permissions.h"

#include <utility>

namespace config {
namespace {

struct ModuleGrant {
  const char* module;
  std::vector<const char*> commands;
};

// Every command the default sets grant, by module. The app module's last
// entry reports the shell's own version; the memory module is the program's
// own (see shell/memory_plugin.cpp).
const std::vector<ModuleGrant>& default_grants() {
  // Built on the first call and shared from then on; the names are string literals, so the plain
  // pointers stay valid.
  static const std::vector<ModuleGrant> grants = {
      {"app",
       {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "supports_multiple_windows",
        "version", "shell_version"}},
      {"dialog", {"message", "open", "save"}},
      {"event", {"emit", "emit_to", "listen", "unlisten"}},
      {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
      {"memory", {"release"}},
      {"menu",
       {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup", "prepend",
        "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
        "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon", "set_text",
        "text"}},
      {"opener", {"open_url", "reveal_item_in_dir"}},
      {"path",
       {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
      {"process", {"exit", "restart"}},
      {"resources", {"close"}},
      {"tray",
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template",
        "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
      {"updater", {"check", "download", "download_and_install", "install"}},
      {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
      {"window",
       {"activity_name", "available_monitors", "current_monitor", "cursor_position", "get_all_windows",
        "inner_position", "inner_size", "internal_toggle_maximize", "is_always_on_top", "is_closable",
        "is_decorated", "is_enabled", "is_focused", "is_fullscreen", "is_maximizable", "is_maximized",
        "is_minimizable", "is_minimized", "is_resizable", "is_visible", "monitor_from_point", "outer_position",
        "outer_size", "primary_monitor", "scale_factor", "scene_identifier", "theme", "title"}},
  };
  return grants;
}

// Ties the open_path grant to its lists: the same number must stand in the grant and as the key in
// command_scopes.
constexpr std::uint64_t kOpenPathScope = 1;

CommandGrant main_window_grant(std::optional<std::uint64_t> scope = std::nullopt) {
  // The window is named by its label, so this must stay equal to the label set in build_context.
  return CommandGrant{scope, {"main"}, {}, ExecutionContext::local, ""};
}

ScopeValue pattern(const char* key, const char* value) {
  ScopeValue v = ScopeValue::object();
  v[key] = value;
  return v;
}

}  // namespace

AccessTable main_window_access() {
  AccessTable table;
  // Module "dialog" and command "open" give the key "plugin:dialog|open". Each key gets a list of
  // one grant, without a scope id.
  for (const auto& grant : default_grants())
    for (const char* command : grant.commands)
      table.allowed[std::string("plugin:") + grant.module + "|" + command] = {main_window_grant()};
  table.allowed["plugin:opener|open_path"] = {main_window_grant(kOpenPathScope)};
  table.command_scopes[kOpenPathScope] = ScopeLists{{pattern("path", "**")}, {}};
  // Filed under the module, not under one command's id; a further URL scheme for the opener would
  // be added to this list.
  table.global_scopes["opener"] = ScopeLists{
      {pattern("url", "mailto:*"), pattern("url", "tel:*"), pattern("url", "http://*"), pattern("url", "https://*")},
      {}};
  return table;
}

}  // namespace config
