#include "git/commands/commit.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "git/log/git_folder.h"
#include "git/repo_access.h"
#include "git/runner.h"
#include "text.h"

namespace git::commands {

namespace {

std::string staged_phrase(std::uint32_t count) {
  return std::to_string(count) + " file" + (count == 1 ? "" : "s") + " staged";
}

// A hook that ran during the commit and ended with a status other than 0.
struct HookExit {
  std::string name;
  int status = 0;
};

// The last hook of git's own process (not of a git the hook ran itself) that
// exited with a status other than 0, read from git's trace2 event lines.
std::optional<HookExit> failed_hook(std::istream& events) {
  std::optional<std::string> top;
  std::vector<std::pair<std::int64_t, std::string>> hooks;  // child id, hook name
  std::optional<HookExit> failed;
  for (std::string line; std::getline(events, line);) {
    nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (!event.is_object() || !event["sid"].is_string() || !event["event"].is_string()) continue;
    std::string sid = event["sid"];
    if (!top) top = sid;
    if (sid != *top) continue;
    if (event["event"] == "child_start" && event.value("child_class", "") == "hook" && event["child_id"].is_number() &&
        event["hook_name"].is_string())
      hooks.emplace_back(event["child_id"].get<std::int64_t>(), event["hook_name"].get<std::string>());
    if (event["event"] == "child_exit" && event["child_id"].is_number() && event["code"].is_number_integer()) {
      int code = event["code"];
      for (const auto& [id, name] : hooks)
        if (id == event["child_id"].get<std::int64_t>() && code != 0) failed = HookExit{name, code};
    }
  }
  return failed;
}

// A file for git's trace2 events, removed when this goes.
struct EventFile {
  std::filesystem::path path;
  EventFile() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec) return;
    std::string pattern = (dir / "vostrel-commit-XXXXXX").string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) return;
    ::close(fd);
    path = pattern;
  }
  ~EventFile() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove(path, ec);
  }
  EventFile(const EventFile&) = delete;
  EventFile& operator=(const EventFile&) = delete;
};

// What a refused commit says when git printed nothing on standard error:
// hooks that refuse it (pre-commit, prepare-commit-msg, commit-msg) write
// there, so a silent refusal is usually a hook that printed nothing; git's
// trace tells which one and its exit status.
std::string silent_refusal(const GitOutput& run, const EventFile& events) {
  std::optional<HookExit> hook;
  if (!events.path.empty()) {
    std::ifstream in(events.path);
    hook = failed_hook(in);
  }
  if (hook)
    return "the repository's " + hook->name + " hook refused the commit and printed nothing (exit status " +
           std::to_string(hook->status) + ").";
  if (std::string out = text::trim(run.stdout_text); !out.empty()) return out;
  return "git refused the commit and printed nothing (exit status " + std::to_string(run.exit_status) + ").";
}

}  // namespace

std::expected<CommandResult, std::string> commit_sync(std::string repo_path, std::string message) {
  std::vector<std::string> args{"commit", "-m", std::move(message)};
  std::string shown = display_command(args);

  auto names = run_git_local(repo_path, {"diff", "--cached", "--name-only"});
  if (!names) return std::unexpected(std::move(names.error()));
  std::uint32_t staged = 0;
  for (const std::string& line : text::lines(names->stdout_text))
    if (!line.empty()) ++staged;
  if (staged == 0) return failure(std::move(shown), kNothingStagedText);

  auto head_before = run_git_local(repo_path, {"rev-parse", "HEAD"});
  if (!head_before) return std::unexpected(std::move(head_before.error()));
  nlohmann::json before_head = nullptr;
  if (head_before->success) before_head = short_hash(head_before->stdout_text);

  EventFile events;
  RunOptions options;
  if (!events.path.empty()) options.env.push_back("GIT_TRACE2_EVENT=" + events.path.string());
  auto committed = run_git_full(repo_path, args, std::nullopt, run_limits().write_secs, options);
  if (!committed) return std::unexpected(std::move(committed.error()));
  if (!committed->success) {
    if (text::trim(committed->stderr_text).empty())
      return failure(std::move(shown), silent_refusal(*committed, events));
    return failure(std::move(shown), std::move(committed->stderr_text));
  }

  auto branch = run_git_local(repo_path, {"rev-parse", "--abbrev-ref", "HEAD"});
  if (!branch) return std::unexpected(std::move(branch.error()));
  auto head_after = run_git_local(repo_path, {"rev-parse", "HEAD"});
  if (!head_after) return std::unexpected(std::move(head_after.error()));

  nlohmann::json data = {
      {"after", short_hash(head_after->stdout_text)},
      {"before", staged_phrase(staged)},
      {"beforeHead", std::move(before_head)},
      {"branch", text::trim(branch->stdout_text)},
      {"files", staged},
  };
  return ok(std::move(shown), std::move(data));
}

std::expected<std::string, std::string> repo_fingerprint_sync(std::string repo_path) {
  // Polled every 1.5 s, so HEAD's hash and the branch come from one run when
  // they can. "loose" is the shortening symbolic-ref --short uses, so this is
  // the name current_branch_name gives; a detached HEAD is "HEAD" either way.
  // No commit yet (rev-parse fails), a ref also called "HEAD" (no name is
  // printed) or anything else unexpected takes the separate runs. The same
  // run names the stash's log, printed first whatever follows: every change
  // to the stash list rewrites or extends that file, so its stamp stands for
  // the list without a run of its own.
  auto both = run_git_local(repo_path,
                            {"rev-parse", "--git-path", "logs/refs/stash", "HEAD", "--abbrev-ref=loose", "HEAD"});
  if (!both) return std::unexpected(std::move(both.error()));
  std::vector<std::string> printed = text::lines(both->stdout_text);
  std::string stash_log = printed.empty() ? std::string() : text::trim(printed[0]);
  std::optional<std::string> stash_stamp;
  if (!stash_log.empty()) stash_stamp = git::log::file_stamp(std::filesystem::path(repo_path) / stash_log);
  std::string head;
  std::string branch;
  if (both->success && printed.size() == 3 && !printed[1].empty() && !printed[2].empty()) {
    head = text::trim(printed[1]);
    branch = text::trim(printed[2]);
  } else {
    auto head_run = run_git_local(repo_path, {"rev-parse", "HEAD"});
    if (!head_run) return std::unexpected(std::move(head_run.error()));
    auto named = current_branch_name(repo_path);
    if (!named) return std::unexpected(std::move(named.error()));
    head = text::trim(head_run->stdout_text);
    branch = std::move(*named);
  }
  // A poll must never take index.lock from under the user's own git: without
  // optional locks, status does not write the refreshed index back.
  auto status = run_git_local(repo_path, {"--no-optional-locks", "status", "--porcelain"});
  if (!status) return std::unexpected(std::move(status.error()));
  return head + "|" + branch + "|" + stash_stamp.value_or("no stash") + "|" + status->stdout_text;
}

}  // namespace git::commands
