// The three line commands against a plain model of what they promise: the
// file as it was, with exactly the chosen lines changed. Random small files
// (some without a final line feed, some with CRLF lines), random edits and
// random non-empty choices, from fixed seeds so a failure can be replayed.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "git/commands/hunks.h"
#include "git/commands/patch_rebuild.h"
#include "support/git_sandbox.h"

namespace {

namespace fs = std::filesystem;
using git::commands::apply_selected_hunk_lines;
using git::commands::file_hunks_sync;
using git::commands::split_diff_lines;
using testing_support::GitSandbox;

enum class LineCommand { Stage, Unstage, Discard };

// A file's lines, each with its own line ending; only the last may have none.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    std::size_t end = nl == std::string::npos ? text.size() : nl + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

// Lines put back together: a line that lacks its line feed gets one when
// another line follows it.
std::string join(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size() && !lines[i].ends_with('\n')) text += '\n';
  }
  return text;
}

std::string random_line(std::mt19937& rng) {
  static const char* kWords[] = {"a", "b", "c", "d", "e"};
  std::string line = kWords[rng() % 5];
  if (rng() % 5 == 0) line += '\r';
  return line + '\n';
}

std::string random_file(std::mt19937& rng) {
  std::vector<std::string> lines;
  for (std::size_t n = rng() % 6; n > 0; --n) lines.push_back(random_line(rng));
  if (!lines.empty() && rng() % 2 == 0) lines.back().pop_back();
  return join(lines);
}

// A few line removals, additions and replacements, and sometimes the final
// line feed taken away or given.
std::string random_edit(std::mt19937& rng, const std::string& old_text) {
  std::vector<std::string> lines = lines_of(old_text);
  if (!lines.empty() && !lines.back().ends_with('\n')) lines.back() += '\n';
  for (std::size_t edits = 1 + rng() % 3; edits > 0; --edits) {
    std::size_t at = lines.empty() ? 0 : rng() % (lines.size() + 1);
    switch (rng() % 3) {
      case 0:
        if (at < lines.size()) lines.erase(lines.begin() + static_cast<long>(at));
        break;
      case 1:
        lines.insert(lines.begin() + static_cast<long>(at), random_line(rng));
        break;
      default:
        if (at < lines.size()) lines[at] = random_line(rng);
        break;
    }
  }
  bool old_bare = !old_text.empty() && !old_text.ends_with('\n');
  bool bare = rng() % 3 == 0 ? !old_bare : old_bare;
  if (bare && !lines.empty()) lines.back().pop_back();
  return join(lines);
}

// What the command must leave: the target side (old for staging, new for
// unstaging and discarding) with exactly the chosen lines of the hunk changed.
std::string model(const std::string& old_text, const std::string& new_text, const std::string& hunk,
                  const std::set<std::uint64_t>& chosen, bool reverse) {
  std::vector<std::string> old_lines = lines_of(old_text);
  std::vector<std::string> new_lines = lines_of(new_text);
  std::vector<std::string_view> hunk_lines = split_diff_lines(hunk);
  unsigned old_start = 0, old_count = 1, new_start = 0, new_count = 1;
  if (std::sscanf(std::string(hunk_lines[0]).c_str(), "@@ -%u,%u +%u,%u", &old_start, &old_count, &new_start,
                  &new_count) < 2)
    std::sscanf(std::string(hunk_lines[0]).c_str(), "@@ -%u +%u,%u", &old_start, &new_start, &new_count);
  std::size_t o = old_count == 0 ? old_start : old_start - 1;
  std::size_t n = new_count == 0 ? new_start : new_start - 1;
  const std::vector<std::string>& target = reverse ? new_lines : old_lines;
  std::vector<std::string> result(target.begin(), target.begin() + static_cast<long>(reverse ? n : o));
  for (std::size_t i = 1; i < hunk_lines.size(); ++i) {
    std::string_view line = hunk_lines[i];
    if (line.starts_with('\\')) continue;
    bool chosen_line = chosen.contains(i);
    if (line.starts_with('-')) {
      if (reverse ? chosen_line : !chosen_line) result.push_back(old_lines[o]);
      ++o;
    } else if (line.starts_with('+')) {
      if (reverse ? !chosen_line : chosen_line) result.push_back(new_lines[n]);
      ++n;
    } else {
      result.push_back(target[reverse ? n : o]);
      ++o;
      ++n;
    }
  }
  result.insert(result.end(), target.begin() + static_cast<long>(reverse ? n : o), target.end());
  return join(result);
}

// The apply arguments of each command, as the command table gives them.
std::vector<std::string> apply_args(LineCommand command) {
  switch (command) {
    case LineCommand::Stage: return {"apply", "--cached", "--recount"};
    case LineCommand::Unstage: return {"apply", "--cached", "--reverse", "--recount"};
    case LineCommand::Discard: return {"apply", "--reverse", "--recount"};
  }
  return {};
}

class HunkLinesModel : public GitSandbox, public ::testing::WithParamInterface<LineCommand> {
 protected:
  // The staged bytes of f.txt.
  std::string index_text() {
    auto out = try_git(repo_, {"show", ":f.txt"});
    EXPECT_EQ(out.status, 0) << out.err;
    return out.out;
  }

  fs::path repo_;
};

TEST_P(HunkLinesModel, TheFileAsItWasWithExactlyTheChosenLinesChanged) {
  const LineCommand command = GetParam();
  const bool reverse = command != LineCommand::Stage;
  repo_ = make_repo();
  git(repo_, {"config", "core.autocrlf", "false"});
  int checked = 0;
  for (unsigned seed = 1; checked < 40; ++seed) {
    std::mt19937 rng(seed * 3 + static_cast<unsigned>(command));
    std::string old_text = random_file(rng);
    std::string new_text = random_edit(rng, old_text);
    if (new_text == old_text) continue;
    // The old side goes to the index (and to HEAD for unstaging), the new
    // side to the working tree (and to the index for unstaging).
    write_file(repo_ / "f.txt", old_text);
    git(repo_, {"add", "f.txt"});
    if (command == LineCommand::Unstage) git(repo_, {"commit", "-q", "--allow-empty", "-m", "round"});
    write_file(repo_ / "f.txt", new_text);
    if (command == LineCommand::Unstage) git(repo_, {"add", "f.txt"});

    auto hunks = file_hunks_sync(repo_.string(), "f.txt");
    ASSERT_TRUE(hunks) << hunks.error();
    ASSERT_FALSE(hunks->hunks.empty()) << "seed " << seed;
    std::size_t hunk_index = rng() % hunks->hunks.size();
    const std::string& hunk = hunks->hunks[hunk_index];
    std::vector<std::uint64_t> changed;
    std::vector<std::string_view> lines = split_diff_lines(hunk);
    for (std::size_t i = 1; i < lines.size(); ++i)
      if (lines[i].starts_with('-') || lines[i].starts_with('+')) changed.push_back(i);
    std::set<std::uint64_t> chosen;
    while (chosen.empty())
      for (std::uint64_t i : changed)
        if (rng() % 2 == 0) chosen.insert(i);

    auto applied = apply_selected_hunk_lines(repo_.string(), "f.txt", hunk_index, chosen, reverse,
                                             apply_args(command), command == LineCommand::Unstage);
    std::string expected = model(old_text, new_text, hunk, chosen, reverse);
    std::string where = "seed " + std::to_string(seed) + "\nhunk:\n" + hunk;
    ASSERT_TRUE(applied) << applied.error() << "\n" << where;
    if (command == LineCommand::Discard) {
      EXPECT_EQ(read_file(repo_ / "f.txt"), expected) << where;
      EXPECT_EQ(index_text(), old_text) << where;
    } else {
      EXPECT_EQ(index_text(), expected) << where;
      EXPECT_EQ(read_file(repo_ / "f.txt"), new_text) << where;
    }
    ++checked;
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, HunkLinesModel,
                         ::testing::Values(LineCommand::Stage, LineCommand::Unstage, LineCommand::Discard),
                         [](const auto& info) {
                           switch (info.param) {
                             case LineCommand::Stage: return "stage_hunk_lines";
                             case LineCommand::Unstage: return "unstage_hunk_lines";
                             case LineCommand::Discard: return "discard_hunk_lines";
                           }
                           return "";
                         });

}  // namespace
