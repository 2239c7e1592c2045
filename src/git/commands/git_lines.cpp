/*
 * Cuts text in one forward pass into views of the caller's buffer, which must therefore outlive
 * the returned pieces.
 */
#include "git/commands/git_lines.h"

#include <algorithm>

namespace git::commands {

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t feed = text.find('\n', start);
    if (feed == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    std::string_view line = text.substr(start, feed - start);
    // Drops one carriage return at most, so "a\r\r\n" yields "a\r".
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    start = feed + 1;
  }
  return lines;
}

std::vector<std::string_view> split_nul(std::string_view text) {
  std::vector<std::string_view> records;
  for (std::size_t start = 0; start < text.size();) {
    // Without a further NUL, find answers npos; capped to the size, it takes the tail and ends the
    // loop.
    std::size_t end = std::min(text.find('\0', start), text.size());
    records.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return records;
}

}  // namespace git::commands
