#include "git/commands/pathspec.h"

#include <algorithm>

namespace git::commands {

std::string literal_top_pathspec(std::string_view path) {
  std::string spec = ":(literal,top)";
  spec += path;
  return spec;
}

std::vector<std::string_view> path_parts(std::string_view path) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t slash = std::min(path.find('/', start), path.size());
    std::string_view part = path.substr(start, slash - start);
    if (!part.empty() && part != ".") parts.push_back(part);
    start = slash + 1;
  }
  return parts;
}

std::optional<std::string> file_path_error(std::string_view path) {
  if (path.empty()) return "no file path was given.";
  std::string quoted = "\"" + std::string(path) + "\"";
  std::vector<std::string_view> parts = path_parts(path);
  if (path.starts_with('/') || std::ranges::find(parts, "..") != parts.end())
    return quoted + " is not a path inside the working tree.";
  if (parts.empty()) return quoted + " names the whole working tree, not one file.";
  return std::nullopt;
}

}  // namespace git::commands
