/*
 * Runs one typed console line as a git command. The text loses its leading "git", is split into
 * arguments, and is refused if empty or in need of a terminal; otherwise the first argument picks
 * a remote or a local write run. Refusals and git's own failures come back as an output with
 * `success` false, while the error side carries only what the runner reports as an error.
 */
#include "git/raw.h"

#include <array>

#include "git/console_terminal.h"
#include "git/runner.h"
#include "text.h"

namespace git::raw {

void to_json(nlohmann::ordered_json& j, const RawCommandOutput& value) {
  j = nlohmann::ordered_json{{"command", value.command},
                             {"success", value.success},
                             {"stdout", value.stdout_text},
                             {"stderr", value.stderr_text}};
}

std::vector<std::string> split_command_line(std::string_view text) {
  std::vector<std::string> args;
  std::string current;
  // Tells an empty argument from no argument: `''` sets it without adding a character, so an empty
  // string is still pushed. `-m "a b"c` gives `-m` and `a bc`.
  bool begun = false;
  std::size_t i = 0;
  while (i < text.size()) {
    if (std::size_t space = text::white_space_length(text, i)) {
      if (begun) {
        args.push_back(std::move(current));
        current.clear();
        begun = false;
      }
      i += space;
      continue;
    }
    char c = text[i];
    if (c == '\'' || c == '"') {
      begun = true;
      std::size_t close = text.find(c, i + 1);
      if (close == std::string_view::npos) {
        // An unclosed quote runs to the end of the text.
        current.append(text.substr(i + 1));
        break;
      }
      current.append(text.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    current.push_back(c);
    begun = true;
    ++i;
  }
  if (begun) args.push_back(std::move(current));
  return args;
}

bool console_word_is_remote(std::string_view first) {
  // The whole `remote` command counts, so even `remote -v` goes through the remote runner.
  constexpr auto kRemoteWords = std::to_array<std::string_view>({"pull", "push", "fetch", "clone", "remote", "ls-remote"});
  for (std::string_view word : kRemoteWords)
    if (first == word) return true;
  return false;
}

std::string without_git_word(std::string_view typed) {
  std::string text = text::trim(typed);
  if (!text.starts_with("git")) return text;
  if (text.size() == 3) return "";
  // Only a whole word is dropped: `git status` becomes `status`, but `gitk` stays. The length test
  // above guarantees that index 3 exists.
  if (text::white_space_length(text, 3) == 0) return text;
  return text::trim(std::string_view(text).substr(3));
}

std::expected<RawCommandOutput, std::string> run_raw_command_sync(std::string repo_path, std::string input) {
  std::string typed = without_git_word(input);
  std::vector<std::string> args = split_command_line(typed);
  // Must come before `args.front()`, which needs at least one argument.
  if (args.empty()) return RawCommandOutput{"git", false, "", kNothingToRunText};
  if (auto refusal = needs_terminal_text(args)) return RawCommandOutput{"git " + typed, false, "", std::move(*refusal)};
  // Any line may change the repository, so a local one gets the write limit.
  auto run = console_word_is_remote(args.front()) ? run_git_remote(repo_path, args) : run_git_write(repo_path, args);
  if (!run) return std::unexpected(run.error());
  return RawCommandOutput{"git " + typed, run->success, std::move(run->stdout_text), std::move(run->stderr_text)};
}

}  // namespace git::raw
