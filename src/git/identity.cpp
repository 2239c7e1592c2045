/*
 * Reads and writes the commit identity by running git config in the repository folder. Reads treat
 * a failed run, an unset key and a blank value alike as missing, while writes pass the failure
 * text back.
 */
#include "git/identity.h"

#include "git/runner.h"
#include "text.h"

namespace git {
namespace {

std::expected<void, std::string> set_global(const std::string& repo_path, const char* key, const std::string& value) {
  // "config" stops reading options at the key, so a value starting with "-" stays a value.
  auto run = run_git_local(repo_path, {"config", "--global", key, value});
  // Two failures are told apart: no result from the run at all, and a git that ran but refused,
  // whose own stderr becomes the error.
  if (!run) return std::unexpected(run.error());
  if (!run->success) return std::unexpected(run->stderr_text);
  return {};
}

}  // namespace

void to_json(nlohmann::ordered_json& j, const GitIdentity& value) {
  // Both keys start as null, so a missing value still appears in the JSON.
  j = nlohmann::ordered_json{{"name", nullptr}, {"email", nullptr}};
  if (value.name) j["name"] = *value.name;
  if (value.email) j["email"] = *value.email;
}

std::optional<std::string> git_config_value(const std::string& repo_path, const std::string& key) {
  auto run = run_git_local(repo_path, {"config", key});
  if (!run || !run->success) return std::nullopt;  // git exits 1 for a key that is not set
  std::string value = text::trim(run->stdout_text);
  if (value.empty()) return std::nullopt;
  return value;
}

GitIdentity check_git_identity_sync(std::string repo_path) {
  GitIdentity identity;
  identity.name = git_config_value(repo_path, "user.name");
  identity.email = git_config_value(repo_path, "user.email");
  return identity;
}

std::expected<void, std::string> set_git_identity_sync(std::string repo_path, std::string name, std::string email) {
  // The two writes are not atomic: when the e-mail fails, the new name stays written.
  auto named = set_global(repo_path, "user.name", name);
  if (!named) return named;
  return set_global(repo_path, "user.email", email);
}

}  // namespace git
