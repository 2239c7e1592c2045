#include "git/log/reachability.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "git/log/git_folder.h"
#include "git/runner.h"
#include "text.h"

namespace git::log {
namespace {

namespace fs = std::filesystem;

bool is_object_name(std::string_view text) {
  if (text.size() != 40 && text.size() != 64) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

struct FolderTips {
  std::optional<std::string> tip;  // the first loose ref that names a commit; the search stops there
  std::vector<std::string> names;  // the loose refs read before it
  bool unsure = false;             // an entry that only git can read: a symbolic ref, a folder it cannot list
};

// Loose refs under refs/remotes. A name whose file is being written
// ("<name>.lock") is not a ref yet.
FolderTips loose_remote_tips(const fs::path& common) {
  FolderTips found;
  std::error_code ec;
  const fs::path folder = common / "refs" / "remotes";
  if (!fs::exists(folder, ec)) {
    found.unsure = bool(ec);
    return found;
  }
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec) || it->path().extension() == ".lock") continue;
    found.names.push_back("refs/" + it->path().lexically_relative(common / "refs").generic_string());
    std::string line = first_line(it->path());
    if (is_object_name(line)) {
      found.tip = line;
      return found;
    }
    found.unsure = true;
  }
  if (ec) found.unsure = true;
  return found;
}

// packed-refs holds "<hash> <name>" lines, "^<hash>" lines for peeled tags
// and a "#" header; a loose file outranks the packed line of its name.
std::optional<std::vector<std::string>> packed_remote_tips(const fs::path& common, const FolderTips& loose) {
  std::error_code ec;
  const fs::path packed = common / "packed-refs";
  if (!fs::exists(packed, ec)) return ec ? std::nullopt : std::optional(std::vector<std::string>{});
  std::ifstream in(packed);
  if (!in) return std::nullopt;
  for (std::string line; std::getline(in, line);) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos || line.starts_with('#') || line.starts_with('^')) continue;
    const std::string name = text::trim(std::string_view(line).substr(blank + 1));
    if (!name.starts_with(kRemotesFolder)) continue;
    if (std::find(loose.names.begin(), loose.names.end(), name) != loose.names.end()) continue;
    if (!is_object_name(std::string_view(line).substr(0, blank))) return std::nullopt;
    return std::vector<std::string>{line.substr(0, blank)};
  }
  if (in.bad()) return std::nullopt;
  return std::vector<std::string>{};
}

}  // namespace

RowMap map_rows(std::span<const RawCommit> commits) {
  RowMap rows;
  rows.reserve(commits.size());
  for (std::size_t row = 0; row < commits.size(); ++row) rows.emplace(commits[row].hash, row);
  return rows;
}

std::expected<std::vector<std::string>, std::string> remote_tracking_tips(const std::string& repo_path) {
  auto listed = run_git_local(repo_path, {"for-each-ref", "refs/remotes", "--format=%(objectname)"});
  if (!listed) return std::unexpected(std::move(listed.error()));
  if (!listed->success) return std::unexpected(std::move(listed->stderr_text));
  std::vector<std::string> tips;
  for (std::string& line : text::lines(listed->stdout_text))
    if (!line.empty()) tips.push_back(std::move(line));
  return tips;
}

std::vector<std::string> remote_tips_in(std::span<const RawCommit> commits) {
  std::vector<std::string> tips;
  for (const RawCommit& commit : commits)
    if (commit.remote_tip) tips.push_back(commit.hash);
  return tips;
}

std::optional<std::vector<std::string>> remote_tips_from_files(const std::string& repo_path) {
  const auto common = common_git_dir(repo_path);
  if (!common) return std::nullopt;
  std::error_code ec;
  // A reftable store keeps its references in files of its own.
  if (fs::exists(*common / "reftable", ec) || ec) return std::nullopt;
  const FolderTips loose = loose_remote_tips(*common);
  if (loose.tip) return std::vector<std::string>{*loose.tip};
  auto packed = packed_remote_tips(*common, loose);
  if (!packed || (packed->empty() && loose.unsure)) return std::nullopt;
  return packed;
}

std::vector<bool> rows_reachable_from_remotes(const std::vector<std::string>& tips, std::span<const RawCommit> commits,
                                              const RowMap& rows) {
  std::vector<bool> reached(commits.size(), tips.empty());
  // Topological order lists a commit after all of its children, so no loaded
  // commit is reachable only through commits beyond the window.
  std::vector<std::size_t> stack;
  auto reach = [&](std::string_view hash) {
    auto row = rows.find(hash);
    if (row == rows.end() || reached[row->second]) return;
    reached[row->second] = true;
    stack.push_back(row->second);
  };
  for (const std::string& tip : tips) reach(tip);
  while (!stack.empty()) {
    const std::size_t row = stack.back();
    stack.pop_back();
    for (const std::string& parent : commits[row].parents) reach(parent);
  }
  return reached;
}

}  // namespace git::log
