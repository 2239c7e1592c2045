#include "git/log/refs_state.h"

#include <filesystem>
#include <string_view>

#include "git/log/beside.h"
#include "git/log/git_folder.h"
#include "git/log/parse.h"
#include "git/runner.h"

namespace git::log {
namespace {

// "<commit> <name>" per reference; names hold no blanks.
std::expected<GitOutput, std::string> list_refs(const std::string& repo_path) {
  return run_git_local(repo_path, {"for-each-ref", "--format=%(objectname) %(refname)"});
}

// Lines: the top folder, the shallow file's path, HEAD's commit, and the
// branch HEAD names ("HEAD" when detached).
std::expected<GitOutput, std::string> read_head(const std::string& repo_path) {
  return run_git_local(repo_path,
                       {"rev-parse", "--show-toplevel", "--git-path", "shallow", "HEAD", "--symbolic-full-name", "HEAD"});
}

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    start = end + 1;
  }
  return out;
}

// Fetching with --deepen or --unshallow moves the boundary, and with it the
// parents git lists, without moving any reference.
std::string shallow_stamp(const std::string& repo_path, std::string_view shallow_path) {
  auto stamp = file_stamp(std::filesystem::path(repo_path) / std::string(shallow_path));
  return stamp ? "shallow " + *stamp : "no shallow file";
}

}  // namespace

std::expected<RefsState, std::string> read_refs_state(const std::string& repo_path) {
  auto listing = start_beside([repo_path] { return list_refs(repo_path); });
  auto head = read_head(repo_path);
  auto refs = listing.get();
  if (!refs) return std::unexpected(std::move(refs.error()));
  if (!refs->success) return std::unexpected(std::move(refs->stderr_text));

  RefsState state;
  for (std::string_view line : lines_of(refs->stdout_text)) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos || blank == 0) continue;
    if (line.substr(blank + 1).starts_with(kRemotesFolder)) state.remote_tips.emplace_back(line.substr(0, blank));
  }
  if (head && head->success) {
    const std::vector<std::string_view> lines = lines_of(head->stdout_text);
    if (lines.size() == 4 && !lines[0].empty()) {
      state.top_level = std::string(lines[0]);
      state.fingerprint = refs->stdout_text + "\n" + head->stdout_text + "\n" + shallow_stamp(repo_path, lines[1]);
    }
  }
  return state;
}

}  // namespace git::log
