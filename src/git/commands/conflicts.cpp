#include "git/commands/conflicts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "git/commands/git_lines.h"
#include "git/commands/pathspec.h"
#include "git/runner.h"
#include "text.h"

namespace git::commands {

namespace fs = std::filesystem;

namespace {

constexpr const char* kOutsideText = "the path leads outside the working tree";

bool leaves_tree(const fs::path& relative) {
  if (relative.empty()) return true;  // no common root
  for (const auto& part : relative)
    if (part == ".." || part == ".git") return true;
  return false;
}

// The top of the working tree that `repo_path` lies in, as git names it.
std::expected<std::string, std::string> working_tree_top(const std::string& repo_path) {
  auto top = run_git_local(repo_path, {"rev-parse", "--show-toplevel"});
  if (!top) return std::unexpected(std::move(top.error()));
  if (!top->success) return std::unexpected(text::trim(top->stderr_text));
  std::vector<std::string> lines = text::lines(top->stdout_text);
  if (lines.empty() || lines.front().empty()) return std::unexpected("git names no working tree for that folder");
  return lines.front();
}

// The whole content of a regular file; nullopt when the path names no
// regular file (missing, a folder, a link, a device). The link check and the
// read use one descriptor, so the file cannot be swapped for a link between them.
std::expected<std::optional<std::string>, int> read_regular_file(const fs::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ELOOP || errno == ENOTDIR) return std::optional<std::string>{};
    return std::unexpected(errno);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    int err = errno;
    ::close(fd);
    return std::unexpected(err);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return std::optional<std::string>{};
  }
  std::string content;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      return std::unexpected(err);
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return std::optional<std::string>{std::move(content)};
}

}  // namespace

std::expected<std::string, std::string> working_tree_top_sync(std::string repo_path) {
  return working_tree_top(repo_path);
}

std::expected<std::vector<std::string>, std::string> conflicted_files_sync(std::string repo_path) {
  // Polled while conflicts are resolved: no index refresh (and so no lock) for
  // files whose time stamp alone changed; they are never unmerged anyway.
  auto out = run_git_local(repo_path, {"-c", "diff.autoRefreshIndex=false", "diff", "--name-only", "--diff-filter=U", "-z"});
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) return std::unexpected(std::move(out->stderr_text));
  std::vector<std::string> files;
  for (std::string_view path : split_nul(out->stdout_text))
    if (!path.empty()) files.emplace_back(path);
  return files;
}

bool is_conflict_marker_line(std::string_view line) {
  if (line == "<<<<<<<" || line == "=======" || line == ">>>>>>>") return true;
  return line.starts_with("<<<<<<< ") || line.starts_with(">>>>>>> ");
}

bool has_conflict_marker_line(std::string_view text) {
  for (std::string_view line : split_lines(text))
    if (is_conflict_marker_line(line)) return true;
  return false;
}

std::expected<bool, std::string> has_conflict_markers_sync(std::string repo_path, std::string path) {
  auto refuse = [&](const std::string& reason) {
    return std::unexpected("couldn't check " + path + " for conflict markers: " + reason);
  };
  std::vector<std::string_view> parts = path_parts(path);
  if (file_path_error(path) || leaves_tree(fs::path(path))) return refuse(kOutsideText);

  auto top = working_tree_top(repo_path);
  if (!top) return refuse(top.error());

  // The folders on the way are resolved, links included, and must stay in
  // the tree; the file itself is opened without following a link.
  fs::path folder = *top;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) folder /= fs::path(parts[i]);
  std::error_code ec;
  fs::path real_top = fs::canonical(*top, ec);
  if (ec) return refuse(text::os_error(ec.value()));
  fs::path real_folder = fs::canonical(folder, ec);
  if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) return false;
  if (ec) return refuse(text::os_error(ec.value()));
  if (real_folder != real_top && leaves_tree(real_folder.lexically_relative(real_top))) return refuse(kOutsideText);

  auto content = read_regular_file(real_folder / fs::path(parts.back()));
  if (!content) return refuse(text::os_error(content.error()));
  if (!*content) return false;
  // Marker lines are plain ASCII whatever the file's encoding, so the bytes are searched as they are.
  return has_conflict_marker_line(**content);
}

}  // namespace git::commands
