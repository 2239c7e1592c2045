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

namespace {

// One line of the output, ending at `end`; lines that do not parse are skipped.
void read_line(std::string_view line, std::size_t end, std::vector<RawCommit>& rows,
               std::vector<std::size_t>* row_ends) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty()) return;
  if (auto commit = parse_log_line(line)) {
    rows.push_back(std::move(*commit));
    if (row_ends) row_ends->push_back(end);
  }
}

bool is_ascii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::vector<RawCommit> parse_log(std::string_view output, std::vector<std::size_t>* row_ends) {
  std::vector<RawCommit> commits;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string_view::npos) end = output.size();
    read_line(output.substr(start, end - start), end, commits, row_ends);
    start = end + 1;
  }
  return commits;
}

// A newline byte never belongs to a character, and the decoding replaces
// broken sequences where they stand, so decoding line by line gives the
// same text as decoding the whole output.
void read_new_lines(LogReading& reading, std::string_view bytes) {
  for (;;) {
    const std::size_t newline = bytes.find('\n', reading.bytes_done);
    if (newline == std::string_view::npos) return;
    const std::string_view raw = bytes.substr(reading.bytes_done, newline - reading.bytes_done);
    std::string decoded;
    std::string_view line = raw;
    if (!is_ascii(raw)) line = decoded = text::decode_utf8_lossy(raw);
    const std::size_t end = reading.text_done + line.size();
    read_line(line, end, reading.rows, &reading.row_ends);
    reading.text_done = end + 1;
    reading.bytes_done = newline + 1;
  }
}

void read_last_line(LogReading& reading, std::string_view text) {
  if (reading.text_done < text.size())
    read_line(text.substr(reading.text_done), text.size(), reading.rows, &reading.row_ends);
}

}  // namespace git::log
