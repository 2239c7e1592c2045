#include "git/commands/untracked_removal.h"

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

}  // namespace

std::expected<void, std::string> remove_untracked_file(const std::string& top, const std::string& path) {
  auto refuse = [&](const std::string& reason) {
    return std::unexpected("couldn't remove " + path + ": " + reason);
  };
  std::vector<std::string_view> parts = path_parts(path);
  if (path.starts_with('/') || parts.empty() || leaves_tree(fs::path(path))) return refuse(kOutsideText);

  // The folders on the way are resolved, links included, and must stay in the
  // tree; the last part is unlinked as it is, so a link is removed, not followed.
  fs::path folder = top;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) folder /= fs::path(parts[i]);
  std::error_code ec;
  fs::path real_top = fs::canonical(top, ec);
  if (ec) return refuse(text::os_error(ec.value()));
  fs::path real_folder = fs::canonical(folder, ec);
  if (ec) return refuse(text::os_error(ec.value()));
  if (leaves_tree(real_folder.lexically_relative(real_top))) return refuse(kOutsideText);

  // unlink, unlike remove, refuses a folder ("Is a directory").
  fs::path target = real_folder / fs::path(parts.back());
  if (::unlink(target.c_str()) != 0) return refuse(text::os_error(errno));
  return {};
}

}  // namespace git::commands
