/*
 * Sorts a failed remote command by matching git's message against known phrases: authentication
 * first, then network, then a push that is not a fast-forward, and a plain failure for the rest.
 * The first match wins, and only the fast-forward case runs git again, to compare the remote
 * branch's tip with HEAD's reflog.
 */
#include "git/commands/remote_failure.h"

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

std::string first_word(std::string_view s) {
  std::string trimmed = text::trim(s);
  std::size_t end = trimmed.find_first_of(" \t\n\v\f\r");
  return trimmed.substr(0, end);
}

}  // namespace

bool remote_tip_in_head_reflog(const std::string& repo_path, const std::string& remote) {
  // Split at the first slash, so "origin/feature/x" gives "origin" and "feature/x". A bare remote
  // name has no branch to look up.
  std::size_t slash = remote.find('/');
  if (slash == std::string::npos) return false;
  std::string remote_name = remote.substr(0, slash);
  std::string branch = remote.substr(slash + 1);

  // "--" keeps a remote name that starts with a dash from being read as an option.
  auto listed = run_git_remote(repo_path, {"ls-remote", "--exit-code", "--", remote_name, "refs/heads/" + branch});
  if (!listed || !listed->success) return false;
  // ls-remote prints the hash, a tab and the ref name, so the first word is the tip.
  std::string tip = first_word(listed->stdout_text);
  if (tip.empty()) return false;

  auto reflog = run_git_local(repo_path, {"reflog", "show", "--format=%H", "HEAD"});
  if (!reflog || !reflog->success) return false;
  for (const auto& line : text::lines(reflog->stdout_text))
    if (text::trim(line) == tip) return true;
  return false;
}

CommandResult from_remote_failure(const std::string& repo_path, std::string command, const std::string& stderr_text,
                                  const std::string& remote) {
  if (looks_like_auth_error(stderr_text)) {
    CommandResult r = classified(std::move(command), {{"remote", remote}});
    r.auth_error = true;
    return r;
  }
  if (looks_like_network_error(stderr_text)) {
    CommandResult r = classified(std::move(command), {{"remote", remote}});
    r.network_error = true;
    return r;
  }
  if (rejected_as_not_fast_forward(stderr_text)) {
    bool rewound = remote_tip_in_head_reflog(repo_path, remote);
    CommandResult r = classified(std::move(command), {{"remote", remote}, {"rewound", rewound}});
    r.non_fast_forward = true;
    return r;
  }
  return failure(std::move(command), stderr_text);
}

}  // namespace git::commands
