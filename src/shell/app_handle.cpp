/*
 * Works out the per-user folders from the environment on each call and appends the application
 * identifier; nothing is created on disk.
 */
#include "shell/app_handle.h"

#include <cstdlib>

namespace shell {
namespace {

std::expected<std::filesystem::path, std::string> user_folder(const char* xdg_variable, const char* home_relative) {
  // A relative value is ignored: with XDG_DATA_HOME set to data and HOME to /home/me, the base is
  // /home/me/.local/share.
  if (const char* xdg = std::getenv(xdg_variable); xdg && *xdg == '/') return std::filesystem::path(xdg);
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / home_relative;
  return std::unexpected(std::string("unknown path"));
}

}  // namespace

std::expected<std::filesystem::path, std::string> app_data_dir(const AppHandle& app) {
  auto base = user_folder("XDG_DATA_HOME", ".local/share");
  if (!base) return base;
  return *base / app.identifier;
}

std::expected<std::filesystem::path, std::string> app_cache_dir(const AppHandle& app) {
  auto base = user_folder("XDG_CACHE_HOME", ".cache");
  if (!base) return base;
  return *base / app.identifier;
}

}  // namespace shell
