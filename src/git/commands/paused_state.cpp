/*
 * Works out which operation git has stopped in the middle of from the marker files and folders it
 * keeps. The paths are found first, then tested in a fixed order: rebase, merge, revert. The first
 * match fills the state and ends the search, so a rebase folder wins even when MERGE_HEAD exists
 * too. Nothing is cached or written: each call reads the disk afresh.
 */
#include "git/commands/paused_state.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "git/commands/command_result.h"
#include "git/runner.h"
#include "text.h"

namespace git::commands {

// An empty kind goes out as null, and the hashes held in the state are left out of the JSON.
void to_json(nlohmann::ordered_json& j, const PausedState& value) {
  j = nlohmann::ordered_json{{"kind", nullptr}, {"target", value.target}, {"branch", value.branch}};
  if (!value.kind.empty()) j["kind"] = value.kind;
}

namespace {

namespace fs = std::filesystem;

// Name indexes both this array and the vector git_paths builds from it, so a new entry needs the
// same position in both and a larger array size.
constexpr std::array<const char*, 6> kNames = {"rebase-merge", "rebase-apply", "MERGE_HEAD",
                                               "MERGE_MSG",    "REVERT_HEAD",  "sequencer"};
enum Name { RebaseMerge, RebaseApply, MergeHead, MergeMsg, RevertHead, Sequencer };

// Where git keeps each of kNames. A plain ".git" folder at the repository
// path is read directly; a linked working tree or a subfolder asks git.
std::expected<std::optional<std::vector<fs::path>>, std::string> git_paths(const std::string& repo_path) {
  std::error_code ec;
  fs::path dot_git = fs::path(repo_path) / ".git";
  std::vector<fs::path> paths;
  if (fs::is_directory(dot_git, ec)) {
    for (const char* name : kNames) paths.push_back(dot_git / name);
    return paths;
  }
  std::vector<std::string> args{"rev-parse"};
  for (const char* name : kNames) args.insert(args.end(), {"--git-path", name});
  auto out = run_git_local(repo_path, args);
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) return std::nullopt;  // not a repository (any more): nothing is paused
  std::vector<std::string> lines = text::lines(out->stdout_text);
  // Each name asked for gives one line, in order; with fewer, the lookups by Name would run past
  // the end.
  if (lines.size() < kNames.size()) return std::nullopt;
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    fs::path p(lines[i]);
    // Relative answers are relative to the folder git ran in.
    paths.push_back(p.is_absolute() ? p : fs::path(repo_path) / p);
  }
  return paths;
}

// The first line of a small file, trimmed; "" when it is missing or unreadable.
std::string first_line(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::string line;
  std::getline(in, line);
  return text::trim(line);
}

bool present(const fs::path& path) {
  // The error_code overload reports failure without throwing, so a path that can't be checked
  // counts as absent.
  std::error_code ec;
  return fs::exists(path, ec);
}

bool is_folder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// Whether the first command of a sequencer todo list is a revert (a
// cherry-pick lists "pick").
bool todo_is_revert(const fs::path& todo) {
  std::ifstream in(todo, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    std::string trimmed = text::trim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    return trimmed.rfind("revert ", 0) == 0 || trimmed.rfind("r ", 0) == 0;
  }
  return false;
}

std::string without_prefix(std::string text, std::string_view prefix) {
  if (text.rfind(prefix, 0) == 0) text.erase(0, prefix.size());
  return text;
}

}  // namespace

// Takes the name between the quotes of git's default merge subject: "Merge branch 'topic' into
// dev" gives "topic". Other text after the closing quote, as in "Merge branch 'topic' of ...",
// gives "", and so does a subject the user has rewritten; the caller then falls back to the hash.
std::string merged_name(const std::string& message) {
  std::string line = message.substr(0, message.find('\n'));
  for (std::string_view lead : {"Merge branch '", "Merge remote-tracking branch '", "Merge tag '", "Merge commit '"}) {
    if (line.rfind(lead, 0) != 0) continue;
    std::size_t end = line.find('\'', lead.size());
    if (end == std::string::npos || end == lead.size()) return {};
    std::string rest = line.substr(end + 1);
    if (!rest.empty() && rest.rfind(" into ", 0) != 0) return {};
    return line.substr(lead.size(), end - lead.size());
  }
  return {};
}

std::expected<PausedState, std::string> paused_operation_sync(std::string repo_path) {
  auto found = git_paths(repo_path);
  if (!found) return std::unexpected(std::move(found.error()));
  PausedState state;
  if (!*found) return state;
  const std::vector<fs::path>& p = **found;

  // "rebase-apply" with "applying" in it belongs to "git am".
  fs::path rebase = is_folder(p[RebaseMerge])                                               ? p[RebaseMerge]
                    : is_folder(p[RebaseApply]) && !present(p[RebaseApply] / "applying") ? p[RebaseApply]
                                                                                          : fs::path();
  if (!rebase.empty()) {
    state.kind = "rebase";
    state.onto = first_line(rebase / "onto");
    state.orig_head = first_line(rebase / "orig-head");
    state.branch = without_prefix(first_line(rebase / "head-name"), "refs/heads/");
    // A rebase begun on a detached HEAD has this text in place of a ref name, so it must not be
    // shown as a branch.
    if (state.branch == "detached HEAD") state.branch.clear();
    state.target = short_hash(state.onto);
    return state;
  }
  if (present(p[MergeHead])) {
    state.kind = "merge";
    state.merge_head = first_line(p[MergeHead]);
    std::ifstream in(p[MergeMsg], std::ios::binary);
    std::ostringstream message;
    if (in) message << in.rdbuf();
    state.target = merged_name(message.str());
    if (state.target.empty()) state.target = short_hash(state.merge_head);
    return state;
  }
  bool sequenced_revert = is_folder(p[Sequencer]) && todo_is_revert(p[Sequencer] / "todo");
  if (present(p[RevertHead]) || sequenced_revert) {
    state.kind = "revert";
    if (sequenced_revert) state.revert_from = first_line(p[Sequencer] / "head");
  }
  return state;
}

}  // namespace git::commands
