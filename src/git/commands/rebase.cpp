/*
 * Replays the current branch onto a target, counts beforehand what that would rewrite, and reads
 * git's progress while it runs. The preflight and the rebase both refuse a bad target before git
 * is started, and both count `<target>..HEAD`. The rebase reports success, a conflict or git's
 * refusal as a CommandResult, and keeps the error string for a step that could not be run or read.
 * No state is held between calls: progress is taken from the folders git keeps on disk.
 */
#include "git/commands/rebase.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "git/commands/conflicts.h"
#include "git/commands/revert.h"
#include "git/commands/revision_arg.h"
#include "git/commands/upstream.h"
#include "git/repo_access.h"
#include "git/runner.h"
#include "text.h"

namespace git::commands {

void to_json(nlohmann::ordered_json& j, const RebasePreflight& value) {
  // `upstream` starts as null and is filled in afterwards, so the key is present in both cases.
  j = nlohmann::ordered_json{{"current_branch", value.current_branch},
                             {"target", value.target},
                             {"total_commits", value.total_commits},
                             {"already_pushed_count", value.already_pushed_count},
                             {"has_upstream", value.has_upstream},
                             {"upstream", nullptr}};
  if (value.upstream) j["upstream"] = *value.upstream;
}

void to_json(nlohmann::ordered_json& j, const RebaseStatus& value) {
  j = nlohmann::ordered_json{{"in_progress", value.in_progress}, {"current", value.current}, {"total", value.total}};
}

namespace {

namespace fs = std::filesystem;

// Where git keeps a running rebase. A plain ".git" folder at the repository
// path is read directly, without a child process (the flow polls this every
// 300 ms); a linked working tree or a subfolder asks git for its folders.
struct RebaseFolders {
  fs::path merge;  // "rebase-merge": "msgnum" and "end"
  fs::path apply;  // "rebase-apply": "next" and "last"
};

std::optional<RebaseFolders> rebase_folders(const std::string& repo_path) {
  std::error_code ec;
  fs::path dot_git = fs::path(repo_path) / ".git";
  if (fs::is_directory(dot_git, ec)) return RebaseFolders{dot_git / "rebase-merge", dot_git / "rebase-apply"};
  auto out = run_git_local(repo_path, {"rev-parse", "--git-path", "rebase-merge", "--git-path", "rebase-apply"});
  if (!out || !out->success) return std::nullopt;
  std::vector<std::string> lines = text::lines(out->stdout_text);
  if (lines.size() < 2 || lines[0].empty() || lines[1].empty()) return std::nullopt;
  // Relative answers are relative to the folder git ran in.
  return RebaseFolders{fs::path(repo_path) / lines[0], fs::path(repo_path) / lines[1]};
}

}  // namespace

std::uint32_t read_rebase_counter(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return 0;
  std::ostringstream whole;
  whole << in.rdbuf();
  std::string content = whole.str();
  // Bytes that are not valid UTF-8 are altered by the lossy decoding, so a difference marks the
  // content as no number.
  if (text::decode_utf8_lossy(content) != content) return 0;
  return read_count_or_zero(content);
}

RebaseStatus rebase_status_sync(std::string repo_path) {
  auto folders = rebase_folders(repo_path);
  if (!folders) return {};
  std::error_code ec;
  // The folder alone decides `in_progress`. A counter file that is missing or unreadable still
  // gives 0, so a running rebase can be reported as true, 0, 0.
  if (fs::is_directory(folders->merge, ec))
    return {true, read_rebase_counter(folders->merge / "msgnum"), read_rebase_counter(folders->merge / "end")};
  if (fs::is_directory(folders->apply, ec))
    return {true, read_rebase_counter(folders->apply / "next"), read_rebase_counter(folders->apply / "last")};
  return {};
}

std::expected<RebasePreflight, std::string> rebase_preflight_sync(std::string repo_path, std::string target) {
  if (auto refusal = revision_argument_error(target)) return std::unexpected(std::move(*refusal));
  auto branch = current_branch_name(repo_path);
  if (!branch) return std::unexpected(std::move(branch.error()));
  std::string range = target + "..HEAD";
  auto total = rev_list_count(repo_path, range);
  if (!total) return std::unexpected(std::move(total.error()));

  RebasePreflight preflight{std::move(*branch), target, *total, 0, false, std::nullopt};
  auto upstream = upstream_ref(repo_path);
  // Without an upstream nothing counts as pushed: the zero and the false set above stand, and this
  // is no error.
  if (!upstream) return preflight;

  // What the upstream lacks; its exit status does not matter, and no number
  // means every commit counts as pushed.
  auto out = run_git_preview(repo_path, {"rev-list", "--count", range, "--not", *upstream, "--"});
  if (!out) return std::unexpected(std::move(out.error()));
  std::uint32_t not_pushed = read_count_or_zero(out->stdout_text);
  // With 5 commits in the range and 2 that the upstream lacks, 3 were pushed. The two counts come
  // from separate git runs, and the comparison keeps the unsigned subtraction from wrapping should
  // the second be larger.
  preflight.already_pushed_count = not_pushed > *total ? 0 : *total - not_pushed;
  preflight.has_upstream = true;
  preflight.upstream = std::move(upstream);
  return preflight;
}

std::expected<CommandResult, std::string> rebase_branch_sync(std::string repo_path, std::string target) {
  std::string shown = display_command({"rebase", target});
  if (auto refusal = revision_argument_error(target)) return failure(std::move(shown), std::move(*refusal));
  auto branch_read = current_branch_name(repo_path);
  // An unreadable branch name does not stop the rebase; it is reported as empty. A failed count,
  // just below, does stop it.
  std::string branch = branch_read ? std::move(*branch_read) : std::string();
  auto commits = rev_list_count(repo_path, target + "..HEAD");
  if (!commits) return std::unexpected(std::move(commits.error()));

  // Read before the rebase moves HEAD, since `before` could not be had from HEAD afterwards.
  auto before = run_git_local(repo_path, {"rev-parse", "HEAD"});
  if (!before) return std::unexpected(std::move(before.error()));
  // With `true` as the editor, git's editor step succeeds at once instead of waiting for input
  // nobody can give. The setting holds for this one run and is left out of the command line in
  // `shown`.
  auto out = run_git_write(repo_path, {"-c", "core.editor=true", "rebase", target});
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) {
    // The exit status alone does not tell a stop on conflicts from a refusal, so the list of
    // conflicted files decides: some files make it a conflict, none make it a plain failure with
    // git's message.
    auto files = conflicted_files_sync(repo_path);
    if (!files) return std::unexpected(std::move(files.error()));
    if (!files->empty()) return conflict_with_target(std::move(shown), std::move(branch), std::move(target), std::move(*files));
    return failure(std::move(shown), std::move(out->stderr_text));
  }
  auto after = run_git_local(repo_path, {"rev-parse", "HEAD"});
  if (!after) return std::unexpected(std::move(after.error()));
  nlohmann::json data = {{"after", short_hash(after->stdout_text)},
                         {"before", short_hash(before->stdout_text)},
                         {"branch", std::move(branch)},
                         {"commits", *commits},
                         {"target", std::move(target)}};
  return ok(std::move(shown), std::move(data));
}

}  // namespace git::commands
