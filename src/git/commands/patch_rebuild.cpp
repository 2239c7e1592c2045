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
  bool gains_carriage_return = false;  // given the file's CRLF ending when no longer last
};

void write_line(std::string& out, char marker, std::string_view text, bool carriage_return, bool no_line_feed) {
  out.push_back(marker);
  out.append(text);
  if (carriage_return) out.push_back('\r');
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

namespace {

// The lines of a hunk as the rebuilt patch sees them, and which of them is
// the result side's last.
struct LinePlan {
  std::vector<PatchLine> lines;
  std::size_t last_result = 0;
  std::string_view at_top;  // the "@@" line
};

// The line ending a result line is given when it had none (it was its side's
// last line and the result puts another after it): the file's own, taken
// from the nearest line of the result that has one. A line whose text ends
// in a carriage return only lacked its line feed.
bool gains_carriage_return(const LinePlan& plan, std::size_t i) {
  if (plan.lines[i].text.ends_with('\r')) return false;
  for (std::size_t j = i; j-- > 0;)
    if (plan.lines[j].in_result) return plan.lines[j].text.ends_with('\r');
  for (std::size_t j = i + 1; j < plan.lines.size(); ++j) {
    const PatchLine& next = plan.lines[j];
    if (next.in_result && !(next.no_line_feed && j == plan.last_result)) return next.text.ends_with('\r');
  }
  return false;
}

std::expected<LinePlan, std::string> plan_lines(std::string_view hunk, const std::set<std::uint64_t>& selection,
                                                bool reverse) {
  std::vector<std::string_view> lines = split_diff_lines(hunk);
  // An index past the hunk means the caller saw another diff than this one.
  if (!selection.empty() && *selection.rbegin() >= lines.size()) return std::unexpected(kHunkGoneText);
  if (lines.empty()) return std::unexpected(kNothingSelectedText);

  // Each line as it will stand on the side the patch goes to (the target) and
  // on the side it makes (the result).
  LinePlan plan;
  plan.at_top = lines[0];
  plan.lines.reserve(lines.size());
  bool change_kept = false;
  bool previous_kept = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (line.starts_with('\\')) {
      // "\ No newline at end of file" belongs to the line before it.
      if (previous_kept) plan.lines.back().no_line_feed = true;
      continue;
    }
    previous_kept = false;
    char marker = line.empty() ? ' ' : line.front();
    std::string_view text = line.empty() ? line : line.substr(1);
    bool selected = selection.contains(i);
    PatchLine entry{text, true, true, false, false};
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
    plan.lines.push_back(entry);
    previous_kept = true;
  }
  if (!change_kept) return std::unexpected(kNothingSelectedText);

  // Only the last line of a side may lack its line feed: a line that had none
  // gains one when the result puts another line after it.
  plan.last_result = plan.lines.size();
  for (std::size_t i = plan.lines.size(); i-- > 0;)
    if (plan.lines[i].in_result) {
      plan.last_result = i;
      break;
    }
  for (std::size_t i = 0; i < plan.lines.size(); ++i) {
    PatchLine& entry = plan.lines[i];
    if (entry.in_result && entry.no_line_feed && i != plan.last_result)
      entry.gains_carriage_return = gains_carriage_return(plan, i);
  }
  return plan;
}

bool result_bare(const LinePlan& plan, std::size_t i) {
  const PatchLine& entry = plan.lines[i];
  return entry.in_result && entry.no_line_feed && i == plan.last_result;
}

}  // namespace

std::expected<std::string, std::string> rebuild_hunk(std::string_view hunk, const std::set<std::uint64_t>& selection,
                                                     bool reverse) {
  auto plan = plan_lines(hunk, selection, reverse);
  if (!plan) return std::unexpected(std::move(plan.error()));
  std::string out;
  out.reserve(hunk.size() + plan->lines.size() + 64);
  out.append(plan->at_top).push_back('\n');
  for (std::size_t i = 0; i < plan->lines.size(); ++i) {
    const PatchLine& entry = plan->lines[i];
    bool target_bare = entry.in_target && entry.no_line_feed;
    bool made_bare = result_bare(*plan, i);
    if (entry.in_target && entry.in_result && target_bare == made_bare) {
      write_line(out, ' ', entry.text, false, target_bare);
      continue;
    }
    // Written from the patch's old side to its new side, as git reads them.
    bool cr = entry.gains_carriage_return;
    if (reverse ? entry.in_result : entry.in_target)
      write_line(out, '-', entry.text, reverse && cr, reverse ? made_bare : target_bare);
    if (reverse ? entry.in_target : entry.in_result)
      write_line(out, '+', entry.text, !reverse && cr, reverse ? target_bare : made_bare);
  }
  return out;
}

std::expected<std::string, std::string> rebuilt_result(std::string_view hunk,
                                                       const std::set<std::uint64_t>& selection, bool reverse) {
  auto plan = plan_lines(hunk, selection, reverse);
  if (!plan) return std::unexpected(std::move(plan.error()));
  std::string out;
  for (std::size_t i = 0; i < plan->lines.size(); ++i) {
    const PatchLine& entry = plan->lines[i];
    if (!entry.in_result) continue;
    out.append(entry.text);
    if (entry.gains_carriage_return) out.push_back('\r');
    if (!result_bare(*plan, i)) out.push_back('\n');
  }
  return out;
}

namespace {

bool has_header_line(std::string_view header, std::string_view prefix) {
  for (std::string_view line : split_diff_lines(header))
    if (line.starts_with(prefix)) return true;
  return false;
}

}  // namespace

std::string header_without_mode_change(std::string_view header) {
  std::string out;
  for (std::string_view line : split_diff_lines(header))
    if (!line.starts_with("old mode ") && !line.starts_with("new mode ")) append_line(out, line);
  return out;
}

bool header_creates_file(std::string_view header) { return has_header_line(header, "new file mode "); }

bool header_deletes_file(std::string_view header) { return has_header_line(header, "deleted file mode "); }

bool diff_names_submodule(std::string_view diff) {
  constexpr std::string_view kGitlink = "160000";
  for (std::string_view line : split_diff_lines(diff)) {
    // Hunk lines start with a marker, so these header forms are never content.
    bool mode_line = line.starts_with("new file mode ") || line.starts_with("deleted file mode ") ||
                     line.starts_with("old mode ") || line.starts_with("new mode ");
    if ((mode_line || line.starts_with("index ")) && line.ends_with(kGitlink)) {
      std::size_t space = line.rfind(' ');
      if (line.substr(space + 1) == kGitlink) return true;
    }
  }
  return false;
}

std::string patch_text(std::string_view header, std::string_view hunk_lines) {
  std::string patch;
  patch.reserve(header.size() + 1 + hunk_lines.size());
  patch.append(header).push_back('\n');
  patch.append(hunk_lines);
  return patch;
}

}  // namespace git::commands
