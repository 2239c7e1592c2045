#include "git/commands/stash.h"

#include <algorithm>

#include "git/commands/pathspec.h"
#include "git/runner.h"
#include "text.h"

namespace git::commands {

void to_json(nlohmann::ordered_json& j, const StashInfo& value) {
  j = nlohmann::ordered_json{
      {"stash_ref", value.stash_ref}, {"message", value.message}, {"branch", nullptr}, {"date", value.date}};
  if (value.branch) j["branch"] = *value.branch;
}

namespace {

// Between the fields of a line: NUL cannot occur in a stash message, while
// U+001F can.
constexpr char kFieldSeparator = '\0';

std::string count_of(std::size_t n, std::string_view noun) {
  return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

// The branch a stash subject names: "WIP on main: ..." or "On main: label".
std::optional<std::string> branch_of(std::string_view subject) {
  std::string_view rest;
  if (subject.starts_with("WIP on ")) rest = subject.substr(7);
  else if (subject.starts_with("On ")) rest = subject.substr(3);
  else return std::nullopt;
  std::string branch = text::trim(rest.substr(0, rest.find(':')));
  if (branch.empty()) return std::nullopt;
  return branch;
}

// Apply, pop and drop run once; success carries `data`, any refusal (a
// conflict too) git's text. A conflicting apply or pop writes its whole
// account ("CONFLICT ...", "The stash entry is kept ...") to standard output
// and nothing to standard error, so that account is the text then.
std::expected<CommandResult, std::string> run_stash_verb(const std::string& repo_path,
                                                         std::vector<std::string> args, nlohmann::json data) {
  std::string shown = display_command(args);
  auto out = run_git_write(repo_path, args);
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) {
    bool silent = text::trim(out->stderr_text).empty();
    return failure(std::move(shown), std::move(silent ? out->stdout_text : out->stderr_text));
  }
  return ok(std::move(shown), std::move(data));
}

// The entry follows "--" so that it is never read as an option.
std::expected<CommandResult, std::string> run_on_entry(const std::string& repo_path, const char* verb,
                                                       std::string stash_ref) {
  nlohmann::json data = {{"stashRef", stash_ref}};
  return run_stash_verb(repo_path, {"stash", verb, "--", std::move(stash_ref)}, std::move(data));
}

}  // namespace

std::optional<StashInfo> parse_stash_line(std::string_view line) {
  std::size_t first = line.find(kFieldSeparator);
  if (first == std::string_view::npos) return std::nullopt;
  std::size_t second = line.find(kFieldSeparator, first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  StashInfo info;
  info.stash_ref = line.substr(0, first);
  info.message = line.substr(first + 1, second - first - 1);
  info.branch = branch_of(info.message);
  info.date = line.substr(second + 1);
  return info;
}

std::expected<CommandResult, std::string> stash_sync(std::string repo_path, std::optional<std::string> message,
                                                     std::optional<std::vector<std::string>> paths) {
  std::vector<std::string> chosen = paths ? std::move(*paths) : std::vector<std::string>{};
  std::vector<std::string> args{"stash", "push"};
  std::string label = message ? text::trim(*message) : std::string();
  if (!label.empty()) {
    args.push_back("-m");
    args.push_back(label);
  }
  if (!chosen.empty()) {
    args.push_back("--include-untracked");
    args.push_back("--");
    for (const std::string& path : chosen) {
      if (auto refusal = file_path_error(path)) return failure(display_command(args), std::move(*refusal));
      args.push_back(literal_top_pathspec(path));
    }
  }

  auto status = run_git_read_only(repo_path, {"status", "--porcelain"});
  if (!status) return std::unexpected(std::move(status.error()));
  std::size_t changed = 0, tracked = 0;
  for (const std::string& line : text::lines(status->stdout_text)) {
    if (line.empty()) continue;
    ++changed;
    if (!line.starts_with("??")) ++tracked;
  }

  std::string shown = display_command(args);
  auto out = run_git_write(repo_path, args);
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) return failure(std::move(shown), std::move(out->stderr_text));

  std::size_t left = chosen.empty() ? 0 : changed - std::min(changed, chosen.size());
  // git succeeds without making an entry when the chosen files have no
  // changes; a count above 0 would offer an undo that pops an older entry.
  bool made_entry = out->stdout_text.find("No local changes to save") == std::string::npos;
  nlohmann::json data = {
      {"before", count_of(changed, "changed file")},
      {"after", left == 0 ? std::string("working directory clean") : count_of(left, "file") + " still changed"},
      {"files", !made_entry ? 0 : chosen.empty() ? tracked : chosen.size()},
  };
  return ok(std::move(shown), std::move(data));
}

std::expected<std::vector<StashInfo>, std::string> list_stashes_sync(std::string repo_path) {
  auto out = run_git_read_only(repo_path, {"stash", "list", "--format=%gd%x00%gs%x00%cr"});
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) return std::unexpected(std::move(out->stderr_text));
  std::vector<StashInfo> entries;
  for (const std::string& line : text::lines(out->stdout_text)) {
    if (line.empty()) continue;
    if (auto entry = parse_stash_line(line)) entries.push_back(std::move(*entry));
  }
  return entries;
}

std::expected<CommandResult, std::string> apply_stash_sync(std::string repo_path, std::string stash_ref) {
  return run_on_entry(repo_path, "apply", std::move(stash_ref));
}

std::expected<CommandResult, std::string> pop_stash_sync(std::string repo_path, std::string stash_ref) {
  return run_on_entry(repo_path, "pop", std::move(stash_ref));
}

std::expected<CommandResult, std::string> drop_stash_sync(std::string repo_path, std::string stash_ref) {
  return run_on_entry(repo_path, "drop", std::move(stash_ref));
}

std::expected<CommandResult, std::string> stash_pop_sync(std::string repo_path) {
  return run_stash_verb(repo_path, {"stash", "pop"}, nlohmann::json::object());
}

}  // namespace git::commands
