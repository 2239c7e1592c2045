#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace git {

struct GitAvailability {
  bool available = false;
  std::optional<std::string> version;  // git's "--version" line, trimmed
};

void to_json(nlohmann::ordered_json& j, const GitAvailability& value);

// Runs `git --version` directly (no "-C", no time-out); never fails.
GitAvailability check_git_available_sync();

}  // namespace git
