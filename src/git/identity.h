#pragma once
// The name and e-mail git puts on commits: read as git would use them in a
// repository, written to the user's global configuration.

#include <expected>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace git {

struct GitIdentity {
  std::optional<std::string> name;   // effective user.name, trimmed; none when unset or empty
  std::optional<std::string> email;  // effective user.email, likewise
};

void to_json(nlohmann::ordered_json& j, const GitIdentity& value);

// The effective value of one configuration key (the repository's own setting
// wins over the global one), trimmed; none when unset, empty or unreadable.
std::optional<std::string> git_config_value(const std::string& repo_path, const std::string& key);

// Never fails: every failure reads as a missing value.
GitIdentity check_git_identity_sync(std::string repo_path);

// Writes user.name, then user.email, into the global configuration, values as
// given. A failed name run writes nothing further.
std::expected<void, std::string> set_git_identity_sync(std::string repo_path, std::string name, std::string email);

}  // namespace git
