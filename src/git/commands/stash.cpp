#include "git/commands/stash.h"

#include <algorithm>

#include "git/commands/git_lines.h"
#include "git/commands/pathspec.h"
#include "git/runner.h"
#include "text.h"

namespace git::commands {

void to_json(nlohmann::ordered_json& j, const StashInfo& value) {
  j = nlohmann::ordered_json{
      {"stash_ref", value.stash_ref}, {"message", value.message}, {"branch", nullptr}, {"date", value.date},
      {"hash", value.hash}};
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

// Whether `ref` still names the commit `expected`; a ref git cannot resolve
// names none.
std::expected<bool, std::string> names_commit(const std::string& repo_path, const std::string& ref,
                                              const std::string& expected) {
  auto out = run_git_read_only(repo_path, {"rev-parse", "--verify", "-q", "--end-of-options", ref});
  if (!out) return std::unexpected(std::move(out.error()));
  return out->success && !expected.empty() && text::trim(out->stdout_text) == expected;
}

// The entry follows "--" so that it is never read as an option. A list
// shown before another program changed it names a different entry by the
// same "stash@{n}", so the commit the row showed must still be there.
std::expected<CommandResult, std::string> run_on_entry(const std::string& repo_path, const char* verb,
                                                       std::string stash_ref,
                                                       const std::optional<std::string>& stash_hash) {
  nlohmann::json data = {{"stashRef", stash_ref}};
  std::vector<std::string> args{"stash", verb, "--", stash_ref};
  if (stash_hash) {
    auto same = names_commit(repo_path, stash_ref, *stash_hash);
    if (!same) return std::unexpected(std::move(same.error()));
    if (!*same) return failure(display_command(args), kStashListChangedText);
  }
  return run_stash_verb(repo_path, std::move(args), std::move(data));
}

// The changed files "status --porcelain" lists (an untracked folder is one),
// and how many of them are tracked.
struct ChangeCount {
  std::size_t changed = 0;
  std::size_t tracked = 0;
  std::size_t untracked() const { return changed - tracked; }
};

std::expected<ChangeCount, std::string> count_changes(const std::string& repo_path) {
  auto status = run_git_read_only(repo_path, {"status", "--porcelain"});
  if (!status) return std::unexpected(std::move(status.error()));
  ChangeCount count;
  for (const std::string& line : text::lines(status->stdout_text)) {
    if (line.empty()) continue;
    ++count.changed;
    if (!line.starts_with("??")) ++count.tracked;
  }
  return count;
}

// The newest entry's commit; empty when there is none.
std::expected<std::string, std::string> newest_entry(const std::string& repo_path) {
  auto out = run_git_read_only(repo_path, {"rev-parse", "--verify", "-q", "refs/stash"});
  if (!out) return std::unexpected(std::move(out.error()));
  return out->success ? text::trim(out->stdout_text) : std::string();
}

// Whether the working tree holds every change of the entry `commit`: each
// tracked file it changed reads as it does in the entry, and each untracked
// file it set aside is there with the same content. True after the entry was
// applied and its changes left alone.
std::expected<bool, std::string> entry_in_working_tree(const std::string& repo_path, const std::string& commit) {
  auto changed = run_git_read_only(repo_path, {"diff-tree", "-r", "-z", "--name-only", "--no-renames", "--no-commit-id",
                                               commit + "^1", commit});
  if (!changed) return std::unexpected(std::move(changed.error()));
  if (!changed->success) return false;
  std::vector<std::string_view> tracked = split_nul(changed->stdout_text);
  if (!tracked.empty()) {
    std::vector<std::string> args{"diff", "--quiet", "--no-ext-diff", "--no-textconv", "--no-renames", commit, "--"};
    for (std::string_view path : tracked) args.push_back(literal_top_pathspec(path));
    auto same = run_git_read_only(repo_path, args);
    if (!same) return std::unexpected(std::move(same.error()));
    if (!same->success) return false;
  }
  auto has_untracked = run_git_read_only(repo_path, {"rev-parse", "--verify", "-q", commit + "^3"});
  if (!has_untracked) return std::unexpected(std::move(has_untracked.error()));
  if (!has_untracked->success) return !tracked.empty();
  auto listed = run_git_read_only(repo_path, {"ls-tree", "-r", "-z", "--full-tree", commit + "^3"});
  if (!listed) return std::unexpected(std::move(listed.error()));
  auto top = run_git_read_only(repo_path, {"rev-parse", "--show-toplevel"});
  if (!top) return std::unexpected(std::move(top.error()));
  if (!listed->success || !top->success) return false;
  std::string root = text::trim(top->stdout_text);
  std::vector<std::string> args{"hash-object", "--"};
  std::string expected;
  for (std::string_view entry : split_nul(listed->stdout_text)) {
    // "<mode> blob <hash>\t<path>"
    std::size_t tab = entry.find('\t');
    std::size_t hash_at = entry.rfind(' ', tab);
    if (tab == std::string_view::npos || hash_at == std::string_view::npos) return false;
    expected += std::string(entry.substr(hash_at + 1, tab - hash_at - 1)) + "\n";
    args.push_back(root + "/" + std::string(entry.substr(tab + 1)));
  }
  if (args.size() == 2) return !tracked.empty();
  auto hashed = run_git_read_only(repo_path, args);
  if (!hashed) return std::unexpected(std::move(hashed.error()));
  return hashed->success && hashed->stdout_text == expected;
}

}  // namespace

std::optional<StashInfo> parse_stash_line(std::string_view line) {
  std::size_t first = line.find(kFieldSeparator);
  if (first == std::string_view::npos) return std::nullopt;
  std::size_t second = line.find(kFieldSeparator, first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  std::size_t third = line.find(kFieldSeparator, second + 1);
  if (third == std::string_view::npos) return std::nullopt;
  StashInfo info;
  info.hash = line.substr(0, first);
  info.stash_ref = line.substr(first + 1, second - first - 1);
  info.message = line.substr(second + 1, third - second - 1);
  info.branch = branch_of(info.message);
  info.date = line.substr(third + 1);
  return info;
}

std::expected<CommandResult, std::string> stash_sync(std::string repo_path, std::optional<std::string> message,
                                                     std::optional<std::vector<std::string>> paths,
                                                     std::optional<bool> include_untracked) {
  std::vector<std::string> chosen = paths ? std::move(*paths) : std::vector<std::string>{};
  const bool everything_untracked_too = chosen.empty() && include_untracked.value_or(false);
  std::vector<std::string> args{"stash", "push"};
  std::string label = message ? text::trim(*message) : std::string();
  if (!label.empty()) {
    args.push_back("-m");
    args.push_back(label);
  }
  if (everything_untracked_too) args.push_back("--include-untracked");
  if (!chosen.empty()) {
    args.push_back("--include-untracked");
    args.push_back("--");
    for (const std::string& path : chosen) {
      if (auto refusal = file_path_error(path)) return failure(display_command(args), std::move(*refusal));
      args.push_back(literal_top_pathspec(path));
    }
  }

  auto before = count_changes(repo_path);
  if (!before) return std::unexpected(std::move(before.error()));
  auto entry_before = newest_entry(repo_path);
  if (!entry_before) return std::unexpected(std::move(entry_before.error()));

  std::string shown = display_command(args);
  auto out = run_git_write(repo_path, args);
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) return failure(std::move(shown), std::move(out->stderr_text));

  // git succeeds without making an entry when nothing it would take has
  // changes ("No local changes to save"); then nothing was set aside, and a
  // count above 0 would offer an undo that pops an older entry.
  auto entry_after = newest_entry(repo_path);
  if (!entry_after) return std::unexpected(std::move(entry_after.error()));
  const bool made_entry = !entry_after->empty() && *entry_after != *entry_before;
  if (!made_entry && !chosen.empty()) return failure(std::move(shown), kNothingChosenChangedText);

  auto after = count_changes(repo_path);
  if (!after) return std::unexpected(std::move(after.error()));
  std::size_t stashed = !chosen.empty() ? chosen.size() : everything_untracked_too ? before->changed : before->tracked;
  nlohmann::json data = {
      {"before", count_of(before->changed, "changed file")},
      {"after", after->changed == 0 ? std::string("working directory clean")
                                    : count_of(after->changed, "file") + " still changed"},
      {"files", made_entry ? stashed : 0},
      {"left", after->changed},
      {"untracked", made_entry ? before->untracked() - std::min(before->untracked(), after->untracked()) : 0},
  };
  // The entry just made, so that its undo can tell it from any later one.
  if (made_entry) data["stashHash"] = *entry_after;
  return ok(std::move(shown), std::move(data));
}

std::expected<std::vector<StashInfo>, std::string> list_stashes_sync(std::string repo_path) {
  auto out = run_git_read_only(repo_path, {"stash", "list", "--format=%H%x00%gd%x00%gs%x00%cr"});
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) return std::unexpected(std::move(out->stderr_text));
  std::vector<StashInfo> entries;
  for (const std::string& line : text::lines(out->stdout_text)) {
    if (line.empty()) continue;
    if (auto entry = parse_stash_line(line)) entries.push_back(std::move(*entry));
  }
  return entries;
}

std::expected<CommandResult, std::string> apply_stash_sync(std::string repo_path, std::string stash_ref,
                                                           std::optional<std::string> stash_hash) {
  return run_on_entry(repo_path, "apply", std::move(stash_ref), stash_hash);
}

std::expected<CommandResult, std::string> pop_stash_sync(std::string repo_path, std::string stash_ref,
                                                         std::optional<std::string> stash_hash) {
  return run_on_entry(repo_path, "pop", std::move(stash_ref), stash_hash);
}

std::expected<CommandResult, std::string> drop_stash_sync(std::string repo_path, std::string stash_ref,
                                                          std::optional<std::string> stash_hash) {
  // Read before the drop: whether the entry's changes stay in the files.
  auto commit = run_git_read_only(repo_path, {"rev-parse", "--verify", "-q", "--end-of-options", stash_ref});
  if (!commit) return std::unexpected(std::move(commit.error()));
  bool kept = false;
  if (commit->success) {
    auto in_tree = entry_in_working_tree(repo_path, text::trim(commit->stdout_text));
    if (!in_tree) return std::unexpected(std::move(in_tree.error()));
    kept = *in_tree;
  }
  auto result = run_on_entry(repo_path, "drop", std::move(stash_ref), stash_hash);
  if (result && result->success) result->data["inWorkingTree"] = kept;
  return result;
}

std::expected<CommandResult, std::string> stash_pop_sync(std::string repo_path,
                                                         std::optional<std::string> stash_hash) {
  std::vector<std::string> args{"stash", "pop"};
  if (stash_hash) {
    auto same = names_commit(repo_path, "refs/stash", *stash_hash);
    if (!same) return std::unexpected(std::move(same.error()));
    if (!*same) return failure(display_command(args), kNewestStashChangedText);
  }
  return run_stash_verb(repo_path, std::move(args), nlohmann::json::object());
}

}  // namespace git::commands
