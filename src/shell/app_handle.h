#pragma once
// What the shell tells a command about the running application.

#include <expected>
#include <filesystem>
#include <string>

namespace shell {

struct AppHandle {
  std::string identifier;  // reverse-domain application identifier
};

// The user's data folder ($XDG_DATA_HOME when absolute, else ~/.local/share)
// joined with the application identifier; "unknown path" when neither exists.
std::expected<std::filesystem::path, std::string> app_data_dir(const AppHandle& app);

// The same for the cache folder ($XDG_CACHE_HOME, else ~/.cache).
std::expected<std::filesystem::path, std::string> app_cache_dir(const AppHandle& app);

}  // namespace shell
