/*
 * Deletes a file or replaces its content directly on disk, with paths given relative to the top
 * folder. Both operations first resolve the path to a real location and stop if it falls outside
 * the tree. Only then do they touch the file, so a refusal changes nothing. Failures come back as
 * text that names the path as the caller gave it.
 */
#include "git/commands/untracked_removal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "git/commands/pathspec.h"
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

// The file's place with the folders on the way resolved, links included, and
// checked to stay in the tree; the last part stays as it is, so a link there
// is the link itself. A refusal is the reason alone.
std::expected<fs::path, std::string> place_in_tree(const std::string& top, const std::string& path) {
  std::vector<std::string_view> parts = path_parts(path);
  if (path.starts_with('/') || parts.empty() || leaves_tree(fs::path(path))) return std::unexpected(kOutsideText);
  fs::path folder = top;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) folder /= fs::path(parts[i]);
  std::error_code ec;
  fs::path real_top = fs::canonical(top, ec);
  if (ec) return std::unexpected(text::os_error(ec.value()));
  fs::path real_folder = fs::canonical(folder, ec);
  if (ec) return std::unexpected(text::os_error(ec.value()));
  // The textual check above can't see links, so the resolved folder is compared too: with top /r,
  // a folder resolving to /r/a gives "a" and passes, while one resolving to /x gives "../x" and is
  // refused.
  if (leaves_tree(real_folder.lexically_relative(real_top))) return std::unexpected(kOutsideText);
  return real_folder / fs::path(parts.back());
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    // A signal before any byte was written is no failure; the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::expected<void, std::string> remove_untracked_file(const std::string& top, const std::string& path) {
  auto target = place_in_tree(top, path);
  if (!target) return std::unexpected("couldn't remove " + path + ": " + target.error());
  // unlink, unlike remove, refuses a folder ("Is a directory").
  if (::unlink(target->c_str()) != 0) return std::unexpected("couldn't remove " + path + ": " + text::os_error(errno));
  return {};
}

std::expected<void, std::string> rewrite_work_tree_file(const std::string& top, const std::string& path,
                                                        std::string_view content) {
  auto refuse = [&](const std::string& reason) {
    return std::unexpected("couldn't write " + path + ": " + reason);
  };
  auto target = place_in_tree(top, path);
  if (!target) return refuse(target.error());
  struct stat st {};
  if (::lstat(target->c_str(), &st) != 0) return refuse(text::os_error(errno));
  if (!S_ISREG(st.st_mode)) return refuse("it isn't a plain file");

  // The temporary file shares the target's folder because rename can't cross file systems.
  std::string temp = (target->parent_path() / ("." + target->filename().string() + ".vostrel-XXXXXX")).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return refuse(text::os_error(errno));
  // mkstemp creates the file with owner-only access, so the old mode is put back. The fsync comes
  // before the rename, so that the name never points to content not yet on disk.
  bool written = ::fchmod(fd, st.st_mode & 07777) == 0 && write_all(fd, content) && ::fsync(fd) == 0;
  // Saved now, since close and unlink may overwrite errno.
  int error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && ::rename(temp.c_str(), target->c_str()) == 0) return {};
  if (written) error = errno;
  ::unlink(temp.c_str());
  return refuse(text::os_error(error));
}

}  // namespace git::commands
