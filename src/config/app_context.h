#pragma once
// The application context: everything the shell needs to build the
// application, fixed at build time and never changed after start-up.

#include <optional>
#include <string>
#include <vector>

#include "config/icon.h"
#include "config/permissions.h"
#include "shell/assets.h"

namespace config {

struct WindowConfig {
  std::string label;
  bool create = true;
  std::string url;  // a path inside the embedded front end
  std::string title;
  int width = 800;   // content area, logical pixels
  int height = 600;
  std::optional<int> min_width;
  std::optional<int> min_height;
  std::optional<int> max_width;
  std::optional<int> max_height;
  bool center = false;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool fullscreen = false;
  bool maximized = false;
  bool focus = true;
  bool visible = true;
  bool decorations = true;
  bool transparent = false;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool drag_drop_enabled = true;
  bool zoom_hotkeys_enabled = false;
  bool incognito = false;
};

struct UpdaterConfig {
  std::vector<std::string> endpoints;  // HTTPS manifest addresses
  std::string pubkey;                  // Base64 of a minisign public-key file
};

struct BuildConfig {
  std::string dev_url;       // used only by a development build; this build serves the embedded files
  std::string frontend_dist;
};

struct SecurityConfig {
  std::optional<std::string> csp;  // none: pages are served without a policy
  bool asset_protocol_enabled = false;
};

struct Config {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<WindowConfig> windows;
  SecurityConfig security;
  BuildConfig build;
  std::vector<std::string> bundle_icons;
  UpdaterConfig updater;
};

struct SemVer {
  unsigned major = 0, minor = 0, patch = 0;
  std::string pre;
  std::string build;
};

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string authors;
  std::string description;
  std::string source_package_name;
};

struct AppContext {
  Config config;
  shell::AssetTable assets;
  Icon default_window_icon;
  std::optional<Icon> app_icon;
  PackageInfo package;
  AccessTable access;  // what the page of window "main" may call
};

// Parses "major.minor.patch[-pre][+build]"; throws std::invalid_argument.
SemVer parse_semver(const std::string& text);

// Builds the context around the embedded asset table.
AppContext build_context(shell::AssetTable assets);

const WindowConfig& main_window(const AppContext& context);

}  // namespace config
