#include "git/commands/status.h"

#include <filesystem>
#include <utility>

#include "git/commands/pathspec.h"
#include "git/commands/submodule_restore.h"
#include "git/commands/untracked_removal.h"
#include "git/runner.h"
#include "text.h"

namespace git::commands {

void to_json(nlohmann::ordered_json& j, const FileStatus& value) {
  j = nlohmann::ordered_json{{"path", value.path}, {"staged", value.staged}, {"status_label", value.status_label}};
}

namespace {

bool is_octal(char c) { return c >= '0' && c <= '7'; }

char escaped_char(char e) {
  switch (e) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return e;  // \" and \\ stand for themselves
  }
}

// A C-quoted name starting with the quote at s[0]: the name and the index
// just past its closing quote, or nothing when the quote never closes.
std::optional<std::pair<std::string, std::size_t>> read_quoted(std::string_view s) {
  std::string name;
  std::size_t i = 1;
  while (i < s.size()) {
    char c = s[i];
    if (c == '"') return std::pair{std::move(name), i + 1};
    if (c != '\\' || i + 1 >= s.size()) {
      name.push_back(c);
      ++i;
    } else if (i + 3 < s.size() && is_octal(s[i + 1]) && is_octal(s[i + 2]) && is_octal(s[i + 3])) {
      name.push_back(static_cast<char>(((s[i + 1] - '0') << 6) | ((s[i + 2] - '0') << 3) | (s[i + 3] - '0')));
      i += 4;
    } else {
      name.push_back(escaped_char(s[i + 1]));
      i += 2;
    }
  }
  return std::nullopt;
}

// The path of a porcelain line's path field. A quoted name is read whole
// before any " -> ", which a quoted name may hold; only a rename or copy
// carries a second (new) name, and that one is the path.
std::string path_of(std::string_view field, bool has_two_names) {
  constexpr std::string_view kArrow = " -> ";
  std::string first;
  std::size_t first_end = 0;
  auto quoted = field.starts_with('"') ? read_quoted(field) : std::nullopt;
  if (quoted) {
    first = std::move(quoted->first);
    first_end = quoted->second;
  } else {
    first_end = has_two_names ? field.find(kArrow) : std::string_view::npos;
    if (first_end == std::string_view::npos) return std::string(field);
    first = field.substr(0, first_end);
  }
  if (!has_two_names || field.substr(first_end, kArrow.size()) != kArrow) return first;
  std::string_view second = field.substr(first_end + kArrow.size());
  if (second.starts_with('"'))
    if (auto name = read_quoted(second)) return std::move(name->first);
  return std::string(second);
}

std::string label_of(char x, char y, bool staged) {
  if (x == '?' && y == '?') return "untracked";
  if (y == 'M') return staged ? "modified (+ more unstaged)" : "modified";
  if (staged) return "staged";
  if (y == 'D') return "deleted";
  return "changed";
}

// One run whose failure is the command's failure, with git's text.
std::expected<void, std::string> run_or_fail(const std::string& repo_path, const std::vector<std::string>& args) {
  auto out = run_git_write(repo_path, args);
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) return std::unexpected(without_pathspec_magic(out->stderr_text));
  return {};
}

}  // namespace

std::string unquote_c_style(std::string_view quoted) {
  if (quoted.starts_with('"'))
    if (auto name = read_quoted(quoted); name && name->second == quoted.size()) return std::move(name->first);
  return std::string(quoted);
}

std::optional<FileStatus> parse_status_line(std::string_view line) {
  if (line.size() < 4) return std::nullopt;
  char x = line[0];
  char y = line[1];
  bool has_two_names = x == 'R' || x == 'C' || y == 'R' || y == 'C';
  FileStatus status;
  status.path = path_of(line.substr(3), has_two_names);
  status.staged = x != ' ' && x != '?';
  status.status_label = label_of(x, y, status.staged);
  return status;
}

std::expected<std::vector<FileStatus>, std::string> status_sync(std::string repo_path) {
  auto out = run_git_read_only(repo_path, {"status", "--porcelain=v1"});
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) return std::unexpected(std::move(out->stderr_text));
  std::vector<FileStatus> files;
  for (const std::string& line : text::lines(out->stdout_text))
    if (auto status = parse_status_line(line)) files.push_back(std::move(*status));
  return files;
}

std::expected<void, std::string> stage_file_sync(std::string repo_path, std::string path) {
  if (auto refusal = file_path_error(path)) return std::unexpected(std::move(*refusal));
  return run_or_fail(repo_path, {"add", "--", literal_top_pathspec(path)});
}

std::expected<void, std::string> unstage_file_sync(std::string repo_path, std::string path) {
  if (auto refusal = file_path_error(path)) return std::unexpected(std::move(*refusal));
  auto head = run_git_local(repo_path, {"rev-parse", "--verify", "--quiet", "HEAD"});
  if (!head) return std::unexpected(std::move(head.error()));
  if (head->success) return run_or_fail(repo_path, {"restore", "--staged", "--", literal_top_pathspec(path)});
  // Without a commit there is nothing to restore the index from: the path
  // leaves the index and the working-tree file stays. "-f" only lets git
  // drop an index entry that differs from the file as well.
  return run_or_fail(repo_path, {"rm", "--cached", "-f", "-q", "--", literal_top_pathspec(path)});
}

std::expected<void, std::string> discard_file_sync(std::string repo_path, std::string path) {
  if (auto refusal = file_path_error(path)) return std::unexpected(std::move(*refusal));
  // The file is deleted only when git answered cleanly that the index holds
  // nothing at the path; any failure (a corrupt index, a time-out) leaves it.
  auto tracked = run_git_local(repo_path, {"ls-files", "--stage", "-z", "--", literal_top_pathspec(path)});
  if (!tracked) return std::unexpected(std::move(tracked.error()));
  if (!tracked->success) return std::unexpected(std::move(tracked->stderr_text));
  const std::string& entries = tracked->stdout_text;
  bool tracked_path = !entries.empty();

  // A submodule is a recorded commit: "restore" leaves its checkout as it is.
  // A missing submodule folder is still git's to put back.
  std::optional<std::string> recorded;
  if (entries.starts_with("160000 ") && entries.find('\0') == entries.size() - 1)
    recorded = entries.substr(7, entries.find(' ', 7) - 7);
  if (tracked_path && !recorded) return run_or_fail(repo_path, {"restore", "--", literal_top_pathspec(path)});

  // The path is relative to the top of the working tree; a folder that is no
  // working tree stops here.
  auto top = run_git_local(repo_path, {"rev-parse", "--show-toplevel"});
  if (!top) return std::unexpected(std::move(top.error()));
  if (!top->success) return std::unexpected(std::move(top->stderr_text));
  std::vector<std::string> top_lines = text::lines(top->stdout_text);
  if (top_lines.empty()) return std::unexpected("that folder isn't a git repository.");
  if (recorded) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::path(top_lines.front()) / path, ec))
      return run_or_fail(repo_path, {"restore", "--", literal_top_pathspec(path)});
    return restore_submodule(top_lines.front(), path, *recorded);
  }
  return remove_untracked_file(top_lines.front(), path);
}

}  // namespace git::commands
