#pragma once
// Reading git's log output, one commit per line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace git::log {

struct RawCommit {
  std::string hash;
  std::vector<std::string> parents;
  std::string author;
  std::string date;
  std::string message;
  std::vector<std::string> refs;
};

// The log's arguments for `limit` commits plus one, which tells whether more exist.
std::vector<std::string> log_arguments(std::uint64_t limit);

// One line of fields split by U+001F: hash, parents, author, date, subject,
// decorations. Lines of fewer than six fields give nothing.
std::optional<RawCommit> parse_log_line(std::string_view line);

// Every commit of the log's output, skipping lines that do not parse.
std::vector<RawCommit> parse_log(std::string_view output);

}  // namespace git::log
