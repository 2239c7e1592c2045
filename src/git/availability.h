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

// The page's first question at start-up is whether git can run, and nothing
// is shown until it is answered. `start_early_git_check` starts that check on
// its own thread as the program starts, so the answer is ready when the page
// asks; `take_git_check` hands out that answer once (waiting for it if need
// be) and runs a fresh check for every later question ("check again", a
// reloaded page).
void start_early_git_check();
GitAvailability take_git_check();

}  // namespace git
