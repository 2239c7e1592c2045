#include "git/log/parse.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "text.h"

namespace git::log {
namespace {

constexpr char kFieldSeparator = '\0';

// git keeps its commit counter in a C int; a larger count is read
// differently by different versions, and no history is that long anyway.
constexpr std::uint64_t kMaxGitCount = INT_MAX;

bool is_ascii_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::vector<std::string> split_parents(std::string_view field) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < field.size()) {
    while (i < field.size() && is_ascii_space(field[i])) ++i;
    std::size_t start = i;
    while (i < field.size() && !is_ascii_space(field[i])) ++i;
    if (i > start) out.emplace_back(field.substr(start, i - start));
  }
  return out;
}

// git's short form of a reference's full name.
std::string_view short_name(std::string_view name) {
  for (std::string_view folder : {std::string_view("refs/heads/"), std::string_view("refs/tags/"), kRemotesFolder})
    if (name.starts_with(folder)) return name.substr(folder.size());
  return name;
}

// "HEAD -> refs/heads/main, tag: refs/tags/v1, refs/remotes/origin/main":
// each name shortened, its "HEAD -> " or "tag: " kept.
void read_refs(std::string_view field, RawCommit& commit) {
  std::size_t start = 0;
  while (start <= field.size()) {
    std::size_t sep = field.find(", ", start);
    std::size_t end = sep == std::string_view::npos ? field.size() : sep;
    std::string item = text::trim(field.substr(start, end - start));
    if (!item.empty()) {
      std::string_view name = item;
      std::string_view label;
      for (std::string_view prefix : {std::string_view("HEAD -> "), std::string_view("tag: ")})
        if (name.starts_with(prefix)) {
          label = prefix;
          name.remove_prefix(prefix.size());
          break;
        }
      if (name.starts_with(kRemotesFolder)) commit.remote_tip = true;
      commit.refs.push_back(std::string(label).append(short_name(name)));
    }
    if (sep == std::string_view::npos) break;
    start = sep + 2;
  }
}

// git prints 0 for a date it cannot read; so do we.
std::uint64_t parse_seconds(std::string_view field) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  return error == std::errc{} && end == field.data() + field.size() ? value : 0;
}

}  // namespace

std::vector<std::string> log_arguments(std::uint64_t limit) {
  const std::uint64_t count = std::min(limit, kMaxGitCount - 1) + 1;
  return {"log",
          "--branches",
          "--tags",
          "--remotes",
          "--topo-order",
          "--max-count=" + std::to_string(count),
          "--pretty=format:%H%x00%P%x00%an%x00%at%x00%s%x00%D",
          "--decorate=full",
          "--decorate-refs=HEAD",
          "--decorate-refs=refs/heads/",
          "--decorate-refs=refs/remotes/",
          "--decorate-refs=refs/stash",
          "--decorate-refs=refs/tags/"};
}

std::optional<RawCommit> parse_log_line(std::string_view line) {
  std::string_view fields[6];
  std::size_t count = 0;
  std::size_t start = 0;
  while (count < 6) {
    std::size_t sep = line.find(kFieldSeparator, start);
    if (sep == std::string_view::npos) {
      fields[count++] = line.substr(start);
      break;
    }
    fields[count++] = line.substr(start, sep - start);
    start = sep + 1;
  }
  if (count < 6) return std::nullopt;
  // The sixth field ends at the next separator, if any: later fields are ignored.
  RawCommit commit;
  commit.hash = std::string(fields[0]);
  commit.parents = split_parents(fields[1]);
  commit.author = std::string(fields[2]);
  commit.author_time = parse_seconds(fields[3]);
  commit.message = std::string(fields[4]);
  read_refs(fields[5], commit);
  return commit;
}

std::vector<RawCommit> parse_log(std::string_view output, std::vector<std::size_t>* row_ends) {
  std::vector<RawCommit> commits;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string_view::npos) end = output.size();
    std::string_view line = output.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    if (line.empty()) continue;
    if (auto commit = parse_log_line(line)) {
      commits.push_back(std::move(*commit));
      if (row_ends) row_ends->push_back(end);
    }
  }
  return commits;
}

}  // namespace git::log
