#include "git/progress.h"

#include <regex>

namespace git {
namespace {

bool is_transfer(std::string_view subcommand) {
  return subcommand == "fetch" || subcommand == "pull" || subcommand == "push" || subcommand == "clone";
}

// A line that only progress prints, without its "remote: " prefix.
bool is_progress_line(std::string_view line) {
  // "Receiving objects:  42% (21/50), 1.20 MiB | 600.00 KiB/s", "Counting objects: 12, done."
  static const std::regex kMeter(R"(^[A-Za-z][A-Za-z ()'-]*: +(\d+% \(\d+/\d+\)(, .*)?|\d+(, .*)?, done\.) *$)");
  static const std::regex kSummary(R"(^(Total \d+ \(delta \d+\).*|Delta compression using up to \d+ threads\.?) *$)");
  const std::string text(line);
  return std::regex_match(text, kMeter) || std::regex_match(text, kSummary);
}

}  // namespace

std::vector<std::string> with_progress(const std::vector<std::string>& args) {
  std::size_t i = 0;
  while (i < args.size() && args[i].starts_with("-")) i += (args[i] == "-c" || args[i] == "-C") ? 2 : 1;
  if (i >= args.size() || !is_transfer(args[i])) return args;
  std::vector<std::string> out(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  out.push_back("--progress");
  out.insert(out.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
  return out;
}

std::string without_progress(std::string_view stderr_text) {
  std::string out;
  out.reserve(stderr_text.size());
  std::size_t start = 0;
  while (start < stderr_text.size()) {
    std::size_t end = stderr_text.find('\n', start);
    const bool ended = end != std::string_view::npos;
    if (!ended) end = stderr_text.size();
    std::string_view line = stderr_text.substr(start, end - start);
    start = ended ? end + 1 : end;
    // A carriage return before the line feed ends the line as one would.
    const bool crlf = line.ends_with('\r');
    if (crlf) line.remove_suffix(1);
    // What a carriage return overwrote was a meter being updated; the last
    // part is what stays on a terminal.
    const std::size_t cr = line.rfind('\r');
    if (cr != std::string_view::npos) line.remove_prefix(cr + 1);
    std::string_view bare = line;
    if (bare.starts_with("remote: ")) bare.remove_prefix(8);
    // A line that was only meters being updated leaves nothing behind.
    if (is_progress_line(bare) || (cr != std::string_view::npos && line.empty())) continue;
    out.append(line);
    if (crlf) out.push_back('\r');
    if (ended) out.push_back('\n');
  }
  return out;
}

}  // namespace git
