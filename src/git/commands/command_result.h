#pragma once
// The answer of every explained operation: whether it succeeded, how it
// failed, its facts, and the git command line shown to the user.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace git::commands {

struct CommandResult {
  bool success = false;
  bool auth_error = false;
  bool network_error = false;
  bool conflict = false;
  bool non_fast_forward = false;
  std::optional<std::string> raw_stderr;
  nlohmann::json data = nlohmann::json::object();  // keys kept in byte order
  std::string command;
};

void to_json(nlohmann::ordered_json& j, const CommandResult& result);

CommandResult ok(std::string command, nlohmann::json data);
CommandResult failure(std::string command, std::string text);
CommandResult conflict(std::string command, std::string branch, std::vector<std::string> files);
CommandResult conflict_with_target(std::string command, std::string branch, std::string target,
                                   std::vector<std::string> files);

// "git" and the arguments, each quoted when empty or holding white space or
// a shell-special character.
std::string display_command(const std::vector<std::string>& args);

// The first 7 characters of a hash, after trimming white space.
std::string short_hash(std::string_view hash);

}  // namespace git::commands
