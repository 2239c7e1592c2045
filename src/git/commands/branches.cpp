#include "git/commands/branches.h"

#include <charconv>

#include "git/runner.h"
#include "text.h"

namespace git::commands {

void to_json(nlohmann::ordered_json& j, const BranchInfo& value) {
  j = nlohmann::ordered_json{{"name", value.name},
                             {"is_current", value.is_current},
                             {"upstream", nullptr},
                             {"ahead", value.ahead},
                             {"behind", value.behind}};
  if (value.upstream) j["upstream"] = *value.upstream;
}

namespace {

// Between the fields of a line: NUL cannot occur in a reference name, while
// "|" can ("feature|main" is a legal branch).
constexpr char kFieldSeparator = '\0';

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    std::size_t end = s.find(sep, start);
    fields.push_back(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  for (std::size_t start = s.find_first_not_of(kBlanks); start != std::string_view::npos;) {
    std::size_t end = s.find_first_of(kBlanks, start);
    out.push_back(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    start = end == std::string_view::npos ? end : s.find_first_not_of(kBlanks, end);
  }
  return out;
}

// A decimal count; anything else, including a number out of range, is 0.
std::uint32_t count_or_zero(const std::vector<std::string_view>& words, std::size_t index) {
  if (index >= words.size()) return 0;
  std::string_view word = words[index];
  std::uint32_t value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc{} && end == word.data() + word.size() ? value : 0;
}

}  // namespace

std::optional<BranchInfo> parse_branch_line(std::string_view line, const std::string& repo_path) {
  std::vector<std::string_view> fields = split(line, kFieldSeparator);
  if (fields.size() < 2) return std::nullopt;
  BranchInfo branch;
  branch.name = fields[1];
  branch.is_current = fields[0] == "*";
  if (fields.size() < 3) return branch;
  std::string upstream = text::trim(fields[2]);
  if (upstream.empty()) return branch;

  // Upstream first: the left count is what only the upstream has. The
  // upstream comes from configuration and may start with "-", so the range
  // follows "--end-of-options"; "--" keeps it from being read as a path.
  auto counted = run_git_read_only(
      repo_path, {"rev-list", "--left-right", "--count", "--end-of-options", upstream + "..." + branch.name, "--"});
  if (counted && counted->success) {
    std::vector<std::string_view> counts = words(counted->stdout_text);
    branch.behind = count_or_zero(counts, 0);
    branch.ahead = count_or_zero(counts, 1);
  }
  branch.upstream = std::move(upstream);
  return branch;
}

std::expected<std::vector<BranchInfo>, std::string> list_branches_sync(std::string repo_path) {
  auto out = run_git_read_only(repo_path,
                               {"for-each-ref", "refs/heads", "--format=%(HEAD)%00%(refname:short)%00%(upstream:short)"});
  if (!out) return std::unexpected(std::move(out.error()));
  if (!out->success) return std::unexpected(std::move(out->stderr_text));
  std::vector<BranchInfo> branches;
  for (const std::string& line : text::lines(out->stdout_text)) {
    if (line.empty()) continue;
    if (auto branch = parse_branch_line(line, repo_path)) branches.push_back(std::move(*branch));
  }
  return branches;
}

}  // namespace git::commands
