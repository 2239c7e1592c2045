#include "git/clone.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "git/failure_phrases.h"
#include "git/repo_access.h"
#include "git/runner.h"
#include "text.h"

namespace git {
namespace {

namespace fs = std::filesystem;

// Git's text of a failed clone, in the user's words when it names a known cause.
std::string clone_failure_text(const std::string& stderr_text) {
  if (looks_like_auth_error(stderr_text)) return "you're not logged in to reach this remote.";
  // The runner's time-out text counts as a network failure, so a clone that ran too long lands here.
  if (looks_like_network_error(stderr_text)) return "couldn't reach that remote. check your network or VPN connection.";
  return stderr_text;
}

std::string join_path(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

std::string clone_folder_name(std::string_view url) {
  while (!url.empty() && url.back() == '/') url.remove_suffix(1);
  if (auto slash = url.rfind('/'); slash != std::string_view::npos) url.remove_prefix(slash + 1);
  if (auto colon = url.rfind(':'); colon != std::string_view::npos) url.remove_prefix(colon + 1);
  if (url.ends_with(".git")) url.remove_suffix(4);
  std::string name = text::trim(url);
  return name.empty() ? "repository" : name;
}

std::expected<RepoInfo, std::string> clone_repo_within(std::string url, std::string destination_dir,
                                                       std::uint64_t timeout_secs) {
  std::string trimmed = text::trim(url);
  if (trimmed.empty()) return std::unexpected("enter a repository URL to clone.");
  auto destination = git::user_folder(destination_dir);
  if (!destination) return std::unexpected(destination.error());
  destination_dir = std::move(*destination);
  std::string name = clone_folder_name(trimmed);
  std::string target = join_path(destination_dir, name);

  std::error_code ec;
  if (fs::exists(target, ec))  // follows links: a dangling one counts as nothing
    return std::unexpected("\"" + name + "\" already exists in that folder. choose a different destination or remove it first.");

  // Making the folder ourselves (mkdir fails on anything already there) marks
  // it as ours, so a failed clone can remove it and a retry is not refused.
  // When it cannot be made, git runs anyway and reports the cause itself.
  bool created = !destination_dir.empty() && ::mkdir(target.c_str(), 0777) == 0;
  auto discard_created = [&] {
    if (created) fs::remove_all(target, ec);
  };

  auto cloned = run_git_remote(destination_dir, {"clone", "--", trimmed, name}, timeout_secs);
  if (!cloned) {
    discard_created();
    return std::unexpected(cloned.error());
  }
  if (!cloned->success) {
    discard_created();
    return std::unexpected(clone_failure_text(cloned->stderr_text));
  }
  return open_repo_sync(text::decode_utf8_lossy(target));
}

std::expected<RepoInfo, std::string> clone_repo_sync(std::string url, std::string destination_dir) {
  return clone_repo_within(std::move(url), std::move(destination_dir), run_limits().remote_silence_secs);
}

}  // namespace git
