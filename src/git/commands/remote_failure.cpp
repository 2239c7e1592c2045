#include "git/commands/remote_failure.h"

#include <algorithm>

#include "git/commands/upstream.h"
#include "git/failure_phrases.h"
#include "git/runner.h"
#include "text.h"

namespace git::commands {
namespace {

// Sets just the data and the command line; the caller raises the one flag that names the kind of
// failure.
CommandResult classified(std::string command, nlohmann::json data) {
  CommandResult r;
  r.data = std::move(data);
  r.command = std::move(command);
  return r;
}

bool rejected_as_not_fast_forward(const std::string& stderr_text) {
  // "[rejected]" alone is not enough: a rejection for another reason falls through to the plain
  // failure.
  std::string lowered = lower_case_for_matching(stderr_text);
  return lowered.find("[rejected]") != std::string::npos &&
         (lowered.find("non-fast-forward") != std::string::npos || lowered.find("fetch first") != std::string::npos);
}

// Git names the remote it could not find as "'<name>' does not appear to be a
// git repository"; it is a missing remote only when no remote of that name is
// configured (a configured one with a bad URL is another matter).
bool names_a_missing_remote(const std::string& repo_path, const std::string& stderr_text, const std::string& name) {
  if (name.empty()) return false;
  if (stderr_text.find("'" + name + "' does not appear to be a git repository") == std::string::npos) return false;
  std::vector<std::string> remotes = configured_remotes(repo_path);
  return std::ranges::find(remotes, name) == remotes.end();
}

std::string first_word(std::string_view s) {
  std::string trimmed = text::trim(s);
  std::size_t end = trimmed.find_first_of(" \t\n\v\f\r");
  return trimmed.substr(0, end);
}

// The remote branch's tip as the remote reports it now; none on any failure.
std::optional<std::string> remote_tip(const std::string& repo_path, const RemoteBranch& where) {
  // "--" keeps a remote name that starts with a dash from being read as an option.
  auto listed = run_git_remote(repo_path, {"ls-remote", "--exit-code", "--", where.remote, where.ref});
  if (!listed || !listed->success) return std::nullopt;
  // The pattern also matches longer refs ending in it; take the ref itself.
  for (const auto& line : text::lines(listed->stdout_text)) {
    std::size_t tab = line.find('\t');
    if (tab != std::string::npos && text::trim(line.substr(tab + 1)) == where.ref) {
      std::string tip = first_word(line.substr(0, tab));
      if (!tip.empty()) return tip;
    }
  }
  return std::nullopt;
}

bool in_head_reflog(const std::string& repo_path, const std::string& commit) {
  auto reflog = run_git_local(repo_path, {"reflog", "show", "--format=%H", "HEAD"});
  if (!reflog || !reflog->success) return false;
  for (const auto& line : text::lines(reflog->stdout_text))
    if (text::trim(line) == commit) return true;
  return false;
}

// The commits reachable from `tip` that HEAD lacks, newest first, as
// {hash, subject, author}: what making the remote match HEAD takes away.
nlohmann::json commits_head_lacks(const std::string& repo_path, const std::string& tip) {
  nlohmann::json commits = nlohmann::json::array();
  auto out = run_git_preview(repo_path, {"log", "--format=%H%x1f%s%x1f%an", tip, "--not", "HEAD", "--"});
  if (!out || !out->success) return commits;
  for (const auto& line : text::lines(out->stdout_text)) {
    std::size_t first = line.find('\x1f');
    std::size_t second = first == std::string::npos ? first : line.find('\x1f', first + 1);
    if (second == std::string::npos) continue;
    commits.push_back({{"author", line.substr(second + 1)},
                       {"hash", line.substr(0, first)},
                       {"subject", line.substr(first + 1, second - first - 1)}});
  }
  return commits;
}

}  // namespace

std::optional<RemoteBranch> remote_branch_of_label(const std::string& repo_path, const std::string& label) {
  if (label.find('/') == std::string::npos) return std::nullopt;
  std::optional<RemoteBranch> best;
  for (const std::string& name : configured_remotes(repo_path)) {
    if (label.size() > name.size() + 1 && label.starts_with(name) && label[name.size()] == '/' &&
        (!best || name.size() > best->remote.size()))
      best = RemoteBranch{name, "refs/heads/" + label.substr(name.size() + 1)};
  }
  return best;
}

bool remote_tip_in_head_reflog(const std::string& repo_path, const std::string& remote) {
  auto where = remote_branch_of_label(repo_path, remote);
  if (!where) return false;
  auto tip = remote_tip(repo_path, *where);
  return tip && in_head_reflog(repo_path, *tip);
}

CommandResult from_remote_failure(const std::string& repo_path, std::string command, const std::string& stderr_text,
                                  const std::string& remote, const std::optional<RemoteBranch>& where) {
  if (looks_like_auth_error(stderr_text)) {
    CommandResult r = classified(std::move(command), {{"remote", remote}});
    r.auth_error = true;
    return r;
  }
  const std::string remote_name = where ? where->remote : remote;
  if (names_a_missing_remote(repo_path, stderr_text, remote_name)) {
    return failure(std::move(command), "this repository has no remote named " + remote_name + ". add one with git remote add " +
                                           remote_name + " <url>, then try again.");
  }
  if (looks_like_network_error(stderr_text)) {
    CommandResult r = classified(std::move(command), {{"remote", remote}});
    r.network_error = true;
    return r;
  }
  if (rejected_as_not_fast_forward(stderr_text)) {
    std::optional<RemoteBranch> target = where ? where : remote_branch_of_label(repo_path, remote);
    std::optional<std::string> tip = target ? remote_tip(repo_path, *target) : std::nullopt;
    bool rewound = tip && in_head_reflog(repo_path, *tip);
    nlohmann::json data = {{"remote", remote}, {"rewound", rewound}};
    if (rewound) data["remoteOnly"] = commits_head_lacks(repo_path, *tip);
    CommandResult r = classified(std::move(command), std::move(data));
    r.non_fast_forward = true;
    return r;
  }
  return failure(std::move(command), stderr_text);
}

}  // namespace git::commands
