#include "git/commands/patch_rebuild.h"

namespace git::commands {
namespace {

void append_line(std::string& out, std::string_view line) {
  if (!out.empty()) out.push_back('\n');
  out.append(line);
}

void write_line(std::string& out, char marker, std::string_view text) {
  out.push_back(marker);
  out.append(text);
  out.push_back('\n');
}

}  // namespace

std::vector<std::string_view> split_diff_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

SplitDiff split_into_hunks(std::string_view diff) {
  SplitDiff split;
  for (std::string_view line : split_diff_lines(diff)) {
    if (line.starts_with("@@"))
      split.hunks.emplace_back(line);
    else if (split.hunks.empty())
      append_line(split.header, line);
    else
      split.hunks.back().append("\n").append(line);
  }
  return split;
}

std::expected<std::string, std::string> rebuild_hunk(std::string_view hunk, const std::set<std::uint64_t>& selection,
                                                     bool reverse) {
  std::vector<std::string_view> lines = split_diff_lines(hunk);
  // An index past the hunk means the caller saw another diff than this one.
  if (!selection.empty() && *selection.rbegin() >= lines.size()) return std::unexpected(kHunkGoneText);

  std::string out;
  out.reserve(hunk.size() + lines.size() + 1);
  bool previous_kept = true;
  bool change_kept = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (i == 0) {
      out.append(line).push_back('\n');
      continue;
    }
    if (line.starts_with('\\')) {
      // "\ No newline at end of file" belongs to the line before it.
      if (previous_kept) out.append(line).push_back('\n');
      continue;
    }
    char marker = line.empty() ? ' ' : line.front();
    std::string_view text = line.empty() ? line : line.substr(1);
    bool selected = selection.contains(i);
    bool kept = true;
    if (marker == '-' && (selected || !reverse)) {
      if (selected) {
        write_line(out, '-', text);
        change_kept = true;
      } else {
        write_line(out, ' ', text);  // stays in the file the patch goes to
      }
    } else if (marker == '+' && (selected || reverse)) {
      if (selected) {
        write_line(out, '+', text);
        change_kept = true;
      } else {
        write_line(out, ' ', text);
      }
    } else if (marker == '-' || marker == '+') {
      kept = false;  // not in the file the patch goes to
    } else {
      write_line(out, ' ', text);
    }
    previous_kept = kept;
  }
  if (!change_kept) return std::unexpected(kNothingSelectedText);
  return out;
}

std::string patch_text(std::string_view header, std::string_view hunk_lines) {
  std::string patch;
  patch.reserve(header.size() + 1 + hunk_lines.size());
  patch.append(header).push_back('\n');
  patch.append(hunk_lines);
  return patch;
}

}  // namespace git::commands
