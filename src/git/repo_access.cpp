/*
 * Resolves a typed folder and reports the repository found there, creating it first when asked.
 * Both entry points pass the text through user_folder and then run git in the result;
 * init_repo_sync ends by calling open_repo_sync, so a new repository is checked and described like
 * an existing one. Errors are texts, either fixed ones from the header or those passed on from
 * git, its runner or the system.
 */
#include "git/repo_access.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "git/runner.h"
#include "text.h"

namespace git {

void to_json(nlohmann::ordered_json& j, const RepoInfo& value) {
  j = nlohmann::ordered_json{{"name", value.name}, {"path", value.path}, {"current_branch", value.current_branch}};
}

std::string folder_display_name(const std::string& path) {
  // Components as the platform reads them: empty ones and inner "." vanish,
  // a leading "." stays and has no name.
  std::vector<std::string_view> parts;
  // The parts are views into `path`, so nothing is copied until the name is decoded.
  // `/home/me/proj/./` gives `home`, `me`, `proj`, and the name is `proj`; `./` gives only `.`, so
  // the whole path is returned.
  std::string_view rest(path);
  bool first = true;
  while (!rest.empty()) {
    std::size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    if (!part.empty() && (part != "." || first)) parts.push_back(part);
    first = false;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  if (parts.empty() || parts.back() == "." || parts.back() == "..") return text::decode_utf8_lossy(path);
  return text::decode_utf8_lossy(parts.back());
}

namespace {

std::string home_folder() {
  // An empty HOME counts as unset and falls through to the password database.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/";
}

}  // namespace

std::expected<std::string, std::string> user_folder(const std::string& path) {
  if (path.empty()) return path;
  std::string folder = path;
  // Expanded before the absolute-path test, so a relative HOME is refused too. With HOME at
  // `/home/me`, `~/src` becomes `/home/me/src`; `~other` is not expanded and fails that test.
  if (folder == "~" || folder.starts_with("~/")) folder = home_folder() + folder.substr(1);
  if (!folder.starts_with('/')) return std::unexpected(kRelativePathText);
  struct stat info {};
  // Follows symbolic links, so a link to a folder is accepted. ENOTDIR means that a file stands
  // where a parent folder should be, which is reported as a missing folder.
  if (::stat(folder.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::unexpected(kMissingFolderText);
    return std::unexpected(std::string(std::strerror(errno)));
  }
  if (!S_ISDIR(info.st_mode)) return std::unexpected(kNotAFolderText);
  return folder;
}

std::expected<std::string, std::string> current_branch_name(const std::string& repo_path) {
  // Asked first because it reads the name without needing a commit; `rev-parse` cannot resolve
  // HEAD on a branch that has none yet.
  auto symbolic = run_git_local(repo_path, {"symbolic-ref", "--short", "HEAD"});
  if (!symbolic) return std::unexpected(symbolic.error());
  if (symbolic->success) return text::trim(symbolic->stdout_text);
  // Detached HEAD (or no repository at all): git's abbreviated name, whatever its exit status.
  auto abbrev = run_git_local(repo_path, {"rev-parse", "--abbrev-ref", "HEAD"});
  if (!abbrev) return std::unexpected(abbrev.error());
  return text::trim(abbrev->stdout_text);
}

std::expected<RepoInfo, std::string> open_repo_sync(std::string typed) {
  auto folder = user_folder(typed);
  if (!folder) return std::unexpected(folder.error());
  std::string path = std::move(*folder);
  auto inside = run_git_local(path, {"rev-parse", "--is-inside-work-tree"});
  if (!inside) return std::unexpected(inside.error());
  // Inside ".git" or a bare repository git prints "false".
  if (!inside->success || text::trim(inside->stdout_text) != "true") return std::unexpected(kNotARepositoryText);
  auto branch = current_branch_name(path);
  if (!branch) return std::unexpected(branch.error());
  // Braced initialisers are evaluated left to right, so the name is taken from `path` before it is
  // moved from. Parentheses would not promise that order.
  return RepoInfo{folder_display_name(path), std::move(path), std::move(*branch)};
}

std::expected<RepoInfo, std::string> init_repo_sync(std::string typed, std::optional<std::string> remote_url) {
  auto folder = user_folder(typed);
  if (!folder) return std::unexpected(folder.error());
  std::string path = std::move(*folder);
  auto init = run_git_local(path, {"init"});
  if (!init) return std::unexpected(init.error());
  if (!init->success) return std::unexpected(init->stderr_text);
  std::string url = remote_url ? text::trim(*remote_url) : std::string();
  if (!url.empty()) {
    // After "--", a URL that starts with "-" stays the URL and never becomes an option.
    auto remote = run_git_local(path, {"remote", "add", "origin", "--", url});
    if (!remote) return std::unexpected(remote.error());
    // The `git init` above is not undone: if adding the remote fails, for instance because
    // `origin` already exists, the caller gets git's message and the repository remains.
    if (!remote->success) return std::unexpected(remote->stderr_text);
  }
  // The path goes through user_folder a second time, which leaves an already expanded absolute
  // path unchanged.
  return open_repo_sync(std::move(path));
}

}  // namespace git
