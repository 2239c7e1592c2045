#pragma once
// Reading git's log output: one commit per line, its fields split by NUL,
// which no field can hold (a subject may hold any other control character).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace git::log {

// Where git keeps the remote-tracking branches.
inline constexpr std::string_view kRemotesFolder = "refs/remotes/";

struct RawCommit {
  std::string hash;
  std::vector<std::string> parents;
  std::string author;
  std::uint64_t author_time = 0;  // seconds since the epoch; dated when answered
  std::string message;
  std::vector<std::string> refs;  // git's short names: "HEAD -> main", "tag: v1", "origin/main"
  bool remote_tip = false;         // a remote-tracking branch points here
};

// The log's arguments for `limit` commits plus one, which tells whether more
// exist. The decorations are git's default set, whatever the user's log
// settings say, with full names: a remote-tracking branch is then told from a
// local branch named like one ("origin/main").
std::vector<std::string> log_arguments(std::uint64_t limit);

// One line of fields split by NUL: hash, parents, author, author time,
// subject, decorations. Lines of fewer than six fields give nothing. The
// decorations are shortened as git's short form does.
std::optional<RawCommit> parse_log_line(std::string_view line);

// Every commit of the log's output, skipping lines that do not parse. With
// `row_ends`, also where each parsed commit's line ends in the output.
std::vector<RawCommit> parse_log(std::string_view output, std::vector<std::size_t>* row_ends = nullptr);

// The log's output read while git writes it: each whole line is parsed as it
// arrives, so that little is left to do when git ends. The rows and their
// ends are those parse_log gives for the decoded output.
struct LogReading {
  std::vector<RawCommit> rows;
  std::vector<std::size_t> row_ends;  // in the decoded output
  std::size_t bytes_done = 0;         // git's bytes read, through the last newline
  std::size_t text_done = 0;          // the length of those lines once decoded
};

// Reads the whole lines of `bytes`, git's output so far, not read before.
void read_new_lines(LogReading& reading, std::string_view bytes);

// Reads what follows the last newline, from the whole output decoded.
void read_last_line(LogReading& reading, std::string_view text);

}  // namespace git::log
