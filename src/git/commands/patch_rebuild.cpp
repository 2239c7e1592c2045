#include "git/commands/patch_rebuild.h"

namespace git::commands {
namespace {

void append_line(std::string& out, std::string_view line) {
  if (!out.empty()) out.push_back('\n');
  out.append(line);
}

constexpr std::string_view kNoLineFeedMarker = "\\ No newline at end of file\n";

// One line of the hunk as the rebuilt patch sees it.
struct PatchLine {
  std::string_view text;
  bool in_target = true;      // on the side the patch is applied to
  bool in_result = true;      // on the side the patch makes
  bool no_line_feed = false;  // git marked it as its side's last line, without a line feed
};

void write_line(std::string& out, char marker, std::string_view text, bool no_line_feed) {
  out.push_back(marker);
  out.append(text);
  out.push_back('\n');
  if (no_line_feed) out.append(kNoLineFeedMarker);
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
  if (lines.empty()) return std::unexpected(kNothingSelectedText);

  // Each line as it will stand on the side the patch goes to (the target) and
  // on the side it makes (the result).
  std::vector<PatchLine> patch_lines;
  patch_lines.reserve(lines.size());
  bool change_kept = false;
  bool previous_kept = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (line.starts_with('\\')) {
      // "\ No newline at end of file" belongs to the line before it.
      if (previous_kept) patch_lines.back().no_line_feed = true;
      continue;
    }
    previous_kept = false;
    char marker = line.empty() ? ' ' : line.front();
    std::string_view text = line.empty() ? line : line.substr(1);
    bool selected = selection.contains(i);
    PatchLine entry{text, true, true, false};
    if (marker == '-' || marker == '+') {
      // A forward patch goes to the old side, a reverse one to the new side;
      // a selected line is on one side only, an unselected one stays as it is.
      bool on_target_side = (marker == '-') != reverse;
      if (selected) {
        entry.in_target = on_target_side;
        entry.in_result = !on_target_side;
        change_kept = true;
      } else if (!on_target_side) {
        continue;
      }
    }
    patch_lines.push_back(entry);
    previous_kept = true;
  }
  if (!change_kept) return std::unexpected(kNothingSelectedText);

  // Only the last line of a side may lack its line feed: a line that had none
  // gains one when the result puts another line after it.
  std::size_t last_result = patch_lines.size();
  for (std::size_t i = patch_lines.size(); i-- > 0;)
    if (patch_lines[i].in_result) {
      last_result = i;
      break;
    }

  std::string out;
  out.reserve(hunk.size() + lines.size() + 64);
  out.append(lines[0]).push_back('\n');
  for (std::size_t i = 0; i < patch_lines.size(); ++i) {
    const PatchLine& entry = patch_lines[i];
    bool target_bare = entry.in_target && entry.no_line_feed;
    bool result_bare = entry.in_result && entry.no_line_feed && i == last_result;
    if (entry.in_target && entry.in_result && target_bare == result_bare) {
      write_line(out, ' ', entry.text, target_bare);
      continue;
    }
    // Written from the patch's old side to its new side, as git reads them.
    if (reverse ? entry.in_result : entry.in_target)
      write_line(out, '-', entry.text, reverse ? result_bare : target_bare);
    if (reverse ? entry.in_target : entry.in_result)
      write_line(out, '+', entry.text, reverse ? target_bare : result_bare);
  }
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
