// The three line commands against a plain model of what they promise: the
// file as it was, with exactly the chosen lines changed and each side's file
// mode as it was. Random small files (some without a final line feed, some
// with CRLF lines, some all CRLF, some new), random edits, random mode
// changes and random non-empty choices, from fixed seeds so a failure can be
// replayed, and fixed rounds for known cases. Each round has a file of its
// own in one repository, checked with git.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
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
using git::commands::split_diff_lines;
using git::commands::split_into_hunks;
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

// Lines put back together: a line that lacks its line ending gets one when
// another line follows it, the file's own: a text ending in a carriage return
// only lacked its line feed; otherwise "\r\n" when the nearest line with an
// ending (the one before, else the next that has one) ends so, else "\n".
std::string join(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 == lines.size() || lines[i].ends_with('\n')) continue;
    bool crlf = false;
    if (lines[i].ends_with('\r')) {
    } else if (i > 0) {
      crlf = lines[i - 1].ends_with("\r\n");
    } else {
      for (std::size_t j = i + 1; j < lines.size(); ++j)
        if (lines[j].ends_with('\n')) {
          crlf = lines[j].ends_with("\r\n");
          break;
        }
    }
    text += crlf ? "\r\n" : "\n";
  }
  return text;
}

// A line of a file whose lines are all CRLF, or of one where some are.
std::string random_line(std::mt19937& rng, bool crlf_file) {
  static const char* kWords[] = {"a", "b", "c", "d", "e"};
  std::string line = kWords[rng() % 5];
  if (crlf_file || rng() % 5 == 0) line += '\r';
  return line + '\n';
}

bool is_crlf_file(const std::string& text) {
  std::vector<std::string> lines = lines_of(text);
  return !lines.empty() && lines.front().ends_with("\r\n");
}

// The last line without its ending: mostly all of it, sometimes only the line
// feed (the file then ends in a carriage return).
void drop_final_ending(std::mt19937& rng, std::vector<std::string>& lines) {
  std::string& last = lines.back();
  last.pop_back();
  if (last.ends_with('\r') && rng() % 3 != 0) last.pop_back();
}

std::string random_file(std::mt19937& rng) {
  bool crlf_file = rng() % 3 == 0;
  std::vector<std::string> lines;
  for (std::size_t n = rng() % 6; n > 0; --n) lines.push_back(random_line(rng, crlf_file));
  if (!lines.empty() && rng() % 2 == 0) drop_final_ending(rng, lines);
  return join(lines);
}

// A few line removals, additions and replacements, and sometimes the final
// line feed taken away or given.
std::string random_edit(std::mt19937& rng, const std::string& old_text) {
  bool crlf_file = is_crlf_file(old_text);
  std::vector<std::string> lines = lines_of(old_text);
  if (!lines.empty() && !lines.back().ends_with('\n'))
    lines.back() += crlf_file && !lines.back().ends_with('\r') ? "\r\n" : "\n";
  for (std::size_t edits = 1 + rng() % 3; edits > 0; --edits) {
    std::size_t at = lines.empty() ? 0 : rng() % (lines.size() + 1);
    switch (rng() % 3) {
      case 0:
        if (at < lines.size()) lines.erase(lines.begin() + static_cast<long>(at));
        break;
      case 1:
        lines.insert(lines.begin() + static_cast<long>(at), random_line(rng, crlf_file));
        break;
      default:
        if (at < lines.size()) lines[at] = random_line(rng, crlf_file);
        break;
    }
  }
  bool old_bare = !old_text.empty() && !old_text.ends_with('\n');
  bool bare = rng() % 3 == 0 ? !old_bare : old_bare;
  if (bare && !lines.empty()) drop_final_ending(rng, lines);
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

// One round: a file, its two sides with their modes, and the chosen lines of
// one of its hunks. A new file has no old side: untracked when staging or
// discarding, staged new when unstaging.
struct Round {
  std::string name, old_text, new_text, hunk;
  bool is_new = false;
  bool old_exec = false, new_exec = false;
  std::size_t hunk_index = 0;
  std::set<std::uint64_t> chosen;
};

// Known cases, with their lines chosen: a CRLF file without a final line
// ending whose last line changed, and a changed line of a file made
// executable, and some lines of a new file.
std::vector<Round> fixed_rounds() {
  std::vector<Round> rounds;
  auto add = [&](std::string name, std::string old_text, std::string new_text, std::set<std::uint64_t> chosen) {
    Round round;
    round.name = std::move(name);
    round.old_text = std::move(old_text);
    round.new_text = std::move(new_text);
    round.chosen = std::move(chosen);
    rounds.push_back(std::move(round));
    return &rounds.back();
  };
  // 0 @@, 1 " a\r", 2 "-b", 3 marker, 4 "+B", 5 marker.
  add("crlf-bare-added.txt", "a\r\nb", "a\r\nB", {4});
  add("crlf-bare-removed.txt", "a\r\nb", "a\r\nB", {2});
  // 0 @@, 1 " 1", 2 "-2", 3 "+TWO", 4 " 3".
  add("x.sh", "1\n2\n3\n", "1\nTWO\n3\n", {3})->new_exec = true;
  add("y.sh", "1\n2\n3\n", "1\nTWO\n3\n", {2})->old_exec = true;
  // 0 @@, 1 "+one", 2 "+two", 3 "+three".
  add("new-some.txt", "", "one\ntwo\nthree\n", {2})->is_new = true;
  add("new-all.txt", "", "one\ntwo\n", {1, 2})->is_new = true;
  add("new-crlf.txt", "", "one\r\ntwo\r\nthree", {3})->is_new = true;
  return rounds;
}

bool is_executable(const fs::path& file) {
  return (fs::status(file).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

void set_executable(const fs::path& file, bool exec) {
  fs::permissions(file, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  exec ? fs::perm_options::add : fs::perm_options::remove);
}

// The hunks of every file of one diff run, by file name.
std::map<std::string, std::vector<std::string>> hunks_by_file(const std::string& diff) {
  std::map<std::string, std::vector<std::string>> hunks;
  std::size_t at = 0;
  while ((at = diff.find("diff --git a/", at)) != std::string::npos) {
    std::size_t next = diff.find("\ndiff --git a/", at);
    std::string_view section(diff.data() + at, (next == std::string::npos ? diff.size() : next + 1) - at);
    std::string_view name = section.substr(13, section.find(' ', 13) - 13);
    hunks[std::string(name)] = split_into_hunks(section).hunks;
    at = next == std::string::npos ? diff.size() : next + 1;
  }
  return hunks;
}

class HunkLinesModel : public GitSandbox, public ::testing::WithParamInterface<LineCommand> {};

// The mode of every index entry, by name.
std::map<std::string, std::string> index_modes(const std::string& listing) {
  std::map<std::string, std::string> modes;
  std::size_t at = 0;
  while (at < listing.size()) {
    std::size_t end = listing.find('\n', at);
    if (end == std::string::npos) end = listing.size();
    std::string_view line(listing.data() + at, end - at);
    std::size_t tab = line.find('\t');
    if (tab != std::string_view::npos) modes[std::string(line.substr(tab + 1))] = std::string(line.substr(0, 6));
    at = end + 1;
  }
  return modes;
}

std::string mode_text(bool exec) { return exec ? "100755" : "100644"; }

TEST_P(HunkLinesModel, TheFileAsItWasWithExactlyTheChosenLinesChanged) {
  const LineCommand command = GetParam();
  const bool reverse = command != LineCommand::Stage;
  const bool staged = command == LineCommand::Unstage;
  fs::path repo = make_repo();
  git(repo, {"config", "core.autocrlf", "false"});
  git(repo, {"config", "core.fileMode", "true"});

  // Every round has a file of its own, so all are set up by a few git runs:
  // the old side in the index (and in HEAD for unstaging), the new side in
  // the working tree (and in the index for unstaging).
  constexpr std::size_t kRounds = 48;
  std::vector<Round> rounds = fixed_rounds();
  for (unsigned seed = 1; rounds.size() < kRounds; ++seed) {
    std::mt19937 rng(seed * 3 + static_cast<unsigned>(command));
    Round round;
    round.is_new = rng() % 8 == 0;
    round.old_text = round.is_new ? "" : random_file(rng);
    round.new_text = random_edit(rng, round.old_text);
    if (round.new_text == round.old_text) continue;
    round.old_exec = !round.is_new && rng() % 4 == 0;
    round.new_exec = rng() % 3 == 0 ? !round.old_exec : round.old_exec;
    round.name = "f" + std::to_string(seed) + ".txt";
    rounds.push_back(std::move(round));
  }
  for (const Round& round : rounds)
    if (!round.is_new) {
      write_file(repo / round.name, round.old_text);
      set_executable(repo / round.name, round.old_exec);
    }
  git(repo, {"add", "."});
  if (staged) git(repo, {"commit", "-q", "-m", "old sides"});
  for (const Round& round : rounds) {
    write_file(repo / round.name, round.new_text);
    set_executable(repo / round.name, round.new_exec);
  }
  if (staged) git(repo, {"add", "."});
  auto hunks = hunks_by_file(git(repo, git::commands::diff_command(staged ? std::vector<std::string>{"--cached"}
                                                                          : std::vector<std::string>{})) + "\n");
  // Untracked files are compared with nothing, one by one.
  for (const Round& round : rounds)
    if (round.is_new && !staged)
      hunks[round.name] =
          split_into_hunks(try_git(repo, git::commands::diff_command({"--no-index", "--", "/dev/null", round.name})).out)
              .hunks;

  std::mt19937 rng(static_cast<unsigned>(command));
  for (Round& round : rounds) {
    const std::vector<std::string>& file_hunks = hunks[round.name];
    ASSERT_FALSE(file_hunks.empty()) << round.name;
    if (round.chosen.empty()) {
      round.hunk_index = rng() % file_hunks.size();
      std::vector<std::uint64_t> changed;
      std::vector<std::string_view> lines = split_diff_lines(file_hunks[round.hunk_index]);
      for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i].starts_with('-') || lines[i].starts_with('+')) changed.push_back(i);
      while (round.chosen.empty())
        for (std::uint64_t i : changed)
          if (rng() % 2 == 0) round.chosen.insert(i);
    }
    round.hunk = file_hunks[round.hunk_index];
    auto applied = apply_selected_hunk_lines(repo.string(), round.name, round.hunk_index, round.chosen, reverse,
                                             apply_args(command), staged, round.hunk);
    ASSERT_TRUE(applied) << applied.error() << "\n" << round.name << " hunk:\n" << round.hunk;
  }

  // What the index holds, every file at once, and the modes of its entries.
  fs::path index = root() / "index";
  git(repo, {"checkout-index", "-a", "--prefix=" + index.string() + "/"});
  std::map<std::string, std::string> modes = index_modes(git(repo, {"ls-files", "--stage"}));
  for (const Round& round : rounds) {
    std::string expected = model(round.old_text, round.new_text, round.hunk, round.chosen, reverse);
    // Taking every line of a new file back leaves no file on that side.
    bool gone = round.is_new && reverse && expected.empty();
    std::string where = round.name + " hunk:\n" + round.hunk;
    fs::path work_file = repo / round.name;
    if (command == LineCommand::Discard) {
      EXPECT_EQ(fs::exists(work_file), !gone) << where;
      if (!gone) {
        EXPECT_EQ(read_file(work_file), expected) << where;
        EXPECT_EQ(is_executable(work_file), round.new_exec) << where;
      }
      if (round.is_new) {
        EXPECT_FALSE(modes.contains(round.name)) << where;
      } else {
        EXPECT_EQ(read_file(index / round.name), round.old_text) << where;
        EXPECT_EQ(modes[round.name], mode_text(round.old_exec)) << where;
      }
    } else {
      EXPECT_EQ(modes.contains(round.name), !gone) << where;
      if (!gone) {
        EXPECT_EQ(read_file(index / round.name), expected) << where;
        // Staging keeps the index's mode; a new file comes in with its own.
        bool exec = staged || round.is_new ? round.new_exec : round.old_exec;
        EXPECT_EQ(modes[round.name], mode_text(exec)) << where;
      }
      EXPECT_EQ(read_file(work_file), round.new_text) << where;
      EXPECT_EQ(is_executable(work_file), round.new_exec) << where;
    }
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
