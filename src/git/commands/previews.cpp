/*
 * Asks git about a commit range and turns its output into lists that serialize to JSON. Both
 * queries take the same path: refuse a range that could be read as an option, run git, pass on the
 * runner's error or git's standard error, and parse standard output only after git succeeded. When
 * output stops short, both parsers return the records read so far rather than an error.
 */
#include "git/commands/previews.h"

#include "git/commands/git_lines.h"
#include "git/commands/revision_arg.h"
#include "git/runner.h"

namespace git::commands {

void to_json(nlohmann::ordered_json& j, const FileChange& value) {
  j = nlohmann::ordered_json{{"path", value.path}, {"status", value.status}};
}

std::vector<FileChange> parse_name_status_z(std::string_view output) {
  while (output.ends_with('\0')) output.remove_suffix(1);
  std::vector<std::string_view> tokens;
  // `start` may equal the size but not pass it. For "M", NUL, "a" (3 characters) the tokens are
  // "M" from 0 and "a" from 2, then `start` becomes 4 and the loop ends. Empty output gives no
  // tokens.
  for (std::size_t start = 0; start <= output.size() && !output.empty();) {
    std::size_t end = std::min(output.find('\0', start), output.size());
    tokens.push_back(output.substr(start, end - start));
    start = end + 1;
  }

  std::vector<FileChange> changes;
  std::size_t next = 0;
  auto take = [&](std::string_view& token) {
    if (next >= tokens.size()) return false;
    token = tokens[next++];
    return true;
  };
  for (;;) {
    std::string_view status, path;
    // Skipping empty tokens also guarantees that status[0] below exists.
    do {
      if (!take(status)) return changes;
    } while (status.empty());
    std::string kind = "modified";
    // Only the first letter counts, because renames and copies carry a similarity score: "R100",
    // "old.txt", "new.txt" becomes new.txt, "renamed".
    if (status[0] == 'A') kind = "added";
    else if (status[0] == 'D') kind = "deleted";
    else if (status[0] == 'R' || status[0] == 'C') {
      kind = "renamed";
      std::string_view source;
      // The source must be consumed even though it is dropped; otherwise it would be taken for the
      // path and the new path for the next status.
      if (!take(source)) return changes;
    }
    if (!take(path)) return changes;
    changes.push_back(FileChange{std::string(path), std::move(kind)});
  }
}

std::expected<std::vector<FileChange>, std::string> diff_name_status_sync(std::string repo_path, std::string range) {
  if (auto refusal = revision_argument_error(range)) return std::unexpected(std::move(*refusal));
  // "--" keeps a range that is also a file name from being read as a path.
  auto out = run_git_preview(repo_path, {"diff", "--name-status", "-z", range, "--"});
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) return std::unexpected(std::move(out->stderr_text));
  return parse_name_status_z(out->stdout_text);
}

void to_json(nlohmann::ordered_json& j, const RangeCommit& value) {
  j = nlohmann::ordered_json{{"hash", value.hash}, {"message", value.message}};
}

std::expected<std::vector<RangeCommit>, std::string> range_merges_sync(std::string repo_path, std::string range) {
  if (auto refusal = revision_argument_error(range)) return std::unexpected(std::move(*refusal));
  // Two lines per commit: "commit <hash>", then ">" and the subject. The ">"
  // keeps an empty subject's line from being left out, and a subject that
  // itself reads "commit ..." from being taken for a header.
  auto out = run_git_preview(repo_path, {"rev-list", "--merges", "--format=>%s", range, "--"});
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) return std::unexpected(std::move(out->stderr_text));
  std::vector<std::string_view> lines = split_lines(out->stdout_text);
  std::vector<RangeCommit> merges;
  constexpr std::string_view kHeader = "commit ";
  // Needing line i + 1 as well drops a header whose subject line is absent. "commit 1a2b" followed
  // by ">Merge x" gives hash "1a2b" and message "Merge x".
  for (std::size_t i = 0; i + 1 < lines.size() && lines[i].starts_with(kHeader) && lines[i + 1].starts_with('>');
       i += 2)
    merges.push_back(RangeCommit{std::string(lines[i].substr(kHeader.size())), std::string(lines[i + 1].substr(1))});
  return merges;
}

}  // namespace git::commands
