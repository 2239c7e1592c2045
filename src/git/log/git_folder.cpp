/*
 * Locates the git directory that linked worktrees share and gives cheap readings of files: a
 * trimmed first line, and a stamp for noticing change.
 */
#include "git/log/git_folder.h"

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <system_error>

#include "text.h"

namespace git::log {

namespace fs = std::filesystem;

std::string first_line(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  // A file that cannot be opened leaves the line empty, so callers cannot tell it from a blank
  // one.
  std::getline(in, line);
  return text::trim(line);
}

std::optional<std::string> file_stamp(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  // The inode tells apart a file replaced by another of equal size and time.
  return std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
         std::to_string(info.st_mtim.tv_nsec) + " " + std::to_string(info.st_ino);
}

std::optional<fs::path> common_git_dir(const fs::path& start) {
  std::error_code ec;
  for (fs::path dir = fs::absolute(start, ec); !ec; dir = dir.parent_path()) {
    const fs::path dot = dir / ".git";
    if (fs::is_directory(dot, ec)) return dot;
    if (fs::is_regular_file(dot, ec)) {
      std::string line = first_line(dot);
      if (!line.starts_with("gitdir:")) return std::nullopt;
      fs::path git_dir = text::trim(std::string_view(line).substr(7));
      // A relative gitdir counts from the folder holding the .git file, not the process's working
      // directory.
      if (git_dir.is_relative()) git_dir = dir / git_dir;
      if (fs::exists(git_dir / "commondir", ec)) {
        // From .git/worktrees/x, a commondir of "../.." leads back to .git.
        fs::path common = first_line(git_dir / "commondir");
        return common.is_relative() ? git_dir / common : common;
      }
      return git_dir;
    }
    if (dir == dir.parent_path()) break;
  }
  return std::nullopt;
}

}  // namespace git::log
