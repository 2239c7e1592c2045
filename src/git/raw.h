#pragma once
// The console's runner: a typed git command line, split into arguments by
// quoting rules of our own and run in the repository. No shell is involved:
// no variables, globbing, pipes or redirections.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace git::raw {

struct RawCommandOutput {
  std::string command;  // "git" and the trimmed typed text
  bool success = false;
  std::string stdout_text;
  std::string stderr_text;
};

void to_json(nlohmann::ordered_json& j, const RawCommandOutput& value);

inline constexpr const char* kNothingToRunText = "nothing to run";

// Splits typed text into arguments: white space separates, single or double
// quotes group up to the same quote (no escapes), touching parts join.
std::vector<std::string> split_command_line(std::string_view text);

// The typed text, trimmed, without a first word "git": learners type the
// program's name too, and git has no command of that name.
std::string without_git_word(std::string_view typed);

// Whether a command whose first argument is `first` talks to a remote (and
// runs as a remote run); any other runs with the limit of a write.
bool console_word_is_remote(std::string_view first);

std::expected<RawCommandOutput, std::string> run_raw_command_sync(std::string repo_path, std::string input);

}  // namespace git::raw
