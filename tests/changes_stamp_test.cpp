// The stamp of the tracked changes, against real repositories: equal exactly
// when the staged and the working-tree contents are, and read without a lock.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <random>

#include "git/commands/changes_stamp.h"
#include "support/git_sandbox.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GitSandbox;

class ChangesStamp : public GitSandbox {
 protected:
  std::string stamp(const fs::path& repo) {
    auto answer = git::commands::changes_stamp_sync(repo.string());
    EXPECT_TRUE(answer) << answer.error();
    return answer ? *answer : std::string();
  }
};

// The tracked changes, per file: the staged content (none when the file is
// staged as deleted) and, for a file still in the index, the content in the
// working tree (none when the file is gone). A file taken out of the index is
// untracked, whatever its working-tree content.
struct Model {
  std::map<std::string, std::optional<std::string>> index;
  std::map<std::string, std::optional<std::string>> work;
  bool operator==(const Model& other) const {
    if (index != other.index) return false;
    for (const auto& [file, staged] : index)
      if (staged && work.at(file) != other.work.at(file)) return false;
    return true;
  }
};

// Random edits, stages, deletions and touches on three committed files; at
// every step the stamp is compared with every earlier one: equal exactly when
// the model is. Contents include bytes that are not UTF-8 and differ in one
// byte only.
TEST_F(ChangesStamp, EqualExactlyWhenTheStagedAndWorkingContentsAre) {
  const std::vector<std::string> files = {"a.txt", "b.bin", "c.txt"};
  const std::vector<std::string> contents = {"", "one\n", "two\n", "caf\xE9\n", "caf\xE8\n", std::string("\0\x01", 2)};
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    fs::path repo = make_repo("repo-" + std::to_string(seed));
    Model model;
    for (const auto& file : files) {
      write_file(repo / file, "one\n");
      model.index[file] = model.work[file] = "one\n";
    }
    git(repo, {"add", "--", "."});
    git(repo, {"commit", "-q", "-m", "base"});

    std::mt19937 random(seed);
    std::vector<std::pair<Model, std::string>> seen{{model, stamp(repo)}};
    for (int step = 0; step < 24; ++step) {
      const std::string& file = files[random() % files.size()];
      switch (random() % 4) {
        case 0: {
          const std::string& content = contents[random() % contents.size()];
          write_file(repo / file, content);
          model.work[file] = content;
          break;
        }
        case 1:
          if (model.work[file])
            git(repo, {"add", "--", file});
          else
            git(repo, {"rm", "-q", "--cached", "--ignore-unmatch", "--", file});
          model.index[file] = model.work[file];
          break;
        case 2:
          fs::remove(repo / file);
          model.work[file] = std::nullopt;
          break;
        default:  // the same content with another time stamp
          if (fs::exists(repo / file))
            fs::last_write_time(repo / file, fs::last_write_time(repo / file) - std::chrono::hours(1 + step));
          break;
      }
      std::string now = stamp(repo);
      EXPECT_EQ(now.size(), 64u);
      for (const auto& [earlier, earlier_stamp] : seen)
        EXPECT_EQ(earlier_stamp == now, earlier == model) << "step " << step;
      seen.emplace_back(model, now);
    }
  }
}

// An untracked file is no tracked change: a hard reset leaves it.
TEST_F(ChangesStamp, UntrackedFilesDoNotCount) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  write_file(repo / "a.txt", "edited\n");
  std::string before = stamp(repo);
  write_file(repo / "new.txt", "untracked\n");
  EXPECT_EQ(stamp(repo), before);
}

// git's own status and diff would refresh the stale entry under index.lock.
TEST_F(ChangesStamp, LeavesTheIndexAsItIs) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  commit_file(repo, "b.txt", "b\n");
  write_file(repo / "b.txt", "edited\n");
  fs::last_write_time(repo / "a.txt", fs::last_write_time(repo / "a.txt") - std::chrono::hours(1));
  fs::path index = repo / ".git" / "index";
  std::string bytes = read_file(index);
  auto written = fs::last_write_time(index);
  stamp(repo);
  EXPECT_EQ(read_file(index), bytes);
  EXPECT_EQ(fs::last_write_time(index), written);
}

TEST_F(ChangesStamp, OutsideARepositoryIsGitsError) {
  fs::path plain = root() / "plain";
  fs::create_directories(plain);
  auto answer = git::commands::changes_stamp_sync(plain.string());
  ASSERT_FALSE(answer);
  EXPECT_NE(answer.error().find("not a git repository"), std::string::npos) << answer.error();
}

}  // namespace
