/*
 * Turns a working-tree path into the pathspec handed to git and takes that prefix off again where
 * text goes back to the user. All three conversions share one constant, so what is added is
 * exactly what is removed. The path check works on split parts, not on raw text.
 */
#include "git/commands/pathspec.h"

#include <algorithm>

namespace git::commands {

namespace {
constexpr std::string_view kLiteralTopMagic = ":(literal,top)";
}

std::string literal_top_pathspec(std::string_view path) {
  std::string spec(kLiteralTopMagic);
  spec += path;
  return spec;
}

std::string_view path_as_typed(std::string_view arg) {
  if (arg.starts_with(kLiteralTopMagic)) arg.remove_prefix(kLiteralTopMagic.size());
  return arg;
}

std::string without_pathspec_magic(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0;;) {
    std::size_t found = text.find(kLiteralTopMagic, at);
    // On the last pass `found` is npos, so the count is larger than what remains and substr clamps
    // it: the tail is copied before the return.
    out.append(text.substr(at, found - at));
    if (found == std::string_view::npos) return out;
    at = found + kLiteralTopMagic.size();
  }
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
  // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
  if (path.starts_with('/') || std::ranges::find(parts, "..") != parts.end())
    return quoted + " is not a path inside the working tree.";
  if (parts.empty()) return quoted + " names the whole working tree, not one file.";
  return std::nullopt;
}

}  // namespace git::commands
