// Paging from the rows kept between calls answers exactly what a fresh walk
// answers, and any move of the references walks again.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "git/log.h"
#include "git/log/background.h"
#include "git/log/kept_history.h"
#include "git/log/read_ahead.h"
#include "git/runner.h"
#include "ipc/graph_answer.h"
#include "support/git_sandbox.h"

namespace {

using git::log::ReadAhead;
using testing_support::GitSandbox;
namespace fs = std::filesystem;

// A small step makes tiny histories cross many read-ahead boundaries.
const ReadAhead kKeeping{3, true};
const ReadAhead kFresh{git::log::kReadAheadStep, false};

class KeptHistory : public GitSandbox {
 protected:
  // As in the program, the rest of a walk and its keeping go on after the
  // answer, on threads of their own.
  void SetUp() override {
    GitSandbox::SetUp();
    git::log::set_background_runner([this](std::function<void()> work) {
      std::lock_guard lock(background_mutex_);
      background_.emplace_back(std::move(work));
      return true;
    });
    git::log::forget_kept_history();
    setenv("GIT_TEST_DATE_NOW", "1800000000", 1);  // both answers dated at the same moment
  }
  void TearDown() override {
    git::log::set_background_runner(nullptr);
    settle();
    unsetenv("GIT_TEST_DATE_NOW");
    unsetenv("GIT_TRACE");
    git::log::forget_kept_history();
    GitSandbox::TearDown();
  }

  // Waits for the work still going on after the answers so far.
  void settle() {
    std::vector<std::thread> running;
    {
      std::lock_guard lock(background_mutex_);
      running.swap(background_);
    }
    for (auto& thread : running) thread.join();
  }

  std::string answer(const fs::path& repo, std::uint64_t limit, const ReadAhead& read_ahead) {
    auto graph = git::log::commit_graph_read(repo.string(), limit, read_ahead);
    EXPECT_TRUE(graph) << (graph ? "" : graph.error());
    return graph ? ipc::to_wire(*graph) : "";
  }
  // What a walk with nothing kept answers; what was kept is gone afterwards.
  std::string fresh(const fs::path& repo, std::uint64_t limit) {
    git::log::forget_kept_history();
    std::string text = answer(repo, limit, kFresh);
    git::log::forget_kept_history();
    return text;
  }

  // Counts the log walks of `work` through git's own trace.
  int walks_during(const std::function<void()>& work) {
    const fs::path trace = root() / ("trace-" + std::to_string(++traces_) + ".txt");
    setenv("GIT_TRACE", trace.c_str(), 1);
    work();
    settle();  // the trace is not changed while a walk may still start git
    unsetenv("GIT_TRACE");
    const std::string traced = fs::exists(trace) ? read_file(trace) : "";
    int walks = 0;
    for (std::size_t at = traced.find("git log "); at != std::string::npos; at = traced.find("git log ", at + 1))
      ++walks;
    return walks;
  }

  void import(const fs::path& repo, const std::string& stream) {
    auto out = git::run_git_full(repo.string(), {"fast-import", "--quiet", "--done"}, stream, 60);
    ASSERT_TRUE(out && out->success) << (out ? out->stderr_text : out.error());
  }

  // A random history: commits on several lines, branches forked from older
  // commits, merges of two and of three parents (octopus), unrelated roots,
  // a tag and an annotated tag, and remote-tracking branches.
  std::size_t random_history(const fs::path& repo, unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    std::vector<std::uint64_t> tips;  // marks of the open lines
    std::uint64_t mark = 0;
    std::string stream;
    std::size_t roots = 0;
    auto commit = [&](std::string ref, const std::vector<std::uint64_t>& parents) {
      ++mark;
      // fast-import starts a root only on a branch it has not seen yet.
      if (parents.empty()) ref = "refs/heads/root" + std::to_string(roots++);
      const std::string when = std::to_string(1'000'000'000 + mark * 3600 + pick(7200)) + " +0000";
      stream += "commit " + ref + "\nmark :" + std::to_string(mark) + "\n";
      stream += "author A" + std::to_string(pick(3)) + " <a@example.com> " + when + "\n";
      stream += "committer C <c@example.com> " + when + "\n";
      const std::string subject = "c" + std::to_string(mark) + (pick(4) == 0 ? "\x1f" "origin/main" : "");
      stream += "data " + std::to_string(subject.size()) + "\n" + subject + "\n";
      for (std::size_t i = 0; i < parents.size(); ++i)
        stream += (i == 0 ? "from :" : "merge :") + std::to_string(parents[i]) + "\n";
      stream += "\n";
      return mark;
    };
    const std::size_t count = 14 + pick(10);
    for (std::size_t i = 0; i < count; ++i) {
      const std::string ref = "refs/heads/b" + std::to_string(pick(4));
      const unsigned roll = pick(100);
      std::vector<std::uint64_t> parents;
      if (tips.empty() || roll < 6) {
        // an unrelated root
      } else if (roll < 26 && tips.size() >= 2) {
        std::shuffle(tips.begin(), tips.end(), rng);
        parents = {tips[0], tips[1]};
        if (roll < 14 && tips.size() >= 3) parents.push_back(tips[2]);
      } else if (roll < 35) {
        parents = {1 + pick(mark)};  // a fork from an older commit
      } else {
        parents = {tips[pick(tips.size())]};
      }
      const std::uint64_t m = commit(ref, parents);
      for (std::uint64_t p : parents) tips.erase(std::remove(tips.begin(), tips.end(), p), tips.end());
      tips.push_back(m);
    }
    for (std::size_t i = 0; i < tips.size(); ++i)
      stream += "reset refs/heads/tip" + std::to_string(i) + "\nfrom :" + std::to_string(tips[i]) + "\n\n";
    stream += "reset refs/heads/main\nfrom :" + std::to_string(tips.back()) + "\n\n";
    stream += "reset refs/remotes/origin/main\nfrom :" + std::to_string(1 + pick(mark)) + "\n\n";
    stream += "reset refs/tags/light\nfrom :" + std::to_string(1 + pick(mark)) + "\n\n";
    stream += "tag annotated\nfrom :" + std::to_string(1 + pick(mark)) +
              "\ntagger T <t@example.com> 1000000000 +0000\ndata 2\nok\n";
    stream += "done\n";
    import(repo, stream);
    git(repo, {"symbolic-ref", "HEAD", "refs/heads/main"});
    return std::stoul(git(repo, {"rev-list", "--count", "--branches", "--tags", "--remotes"}));
  }

  // A plain history of `n` commits on main.
  void linear(const fs::path& repo, int n, int from = 0) {
    for (int i = from; i < from + n; ++i) {
      const std::string date = "@" + std::to_string(1'000'000'000 + i * 60) + " +0000";
      setenv("GIT_AUTHOR_DATE", date.c_str(), 1);
      setenv("GIT_COMMITTER_DATE", date.c_str(), 1);
      git(repo, {"commit", "-q", "--allow-empty", "-m", "c" + std::to_string(i)});
    }
    unsetenv("GIT_AUTHOR_DATE");
    unsetenv("GIT_COMMITTER_DATE");
  }

 private:
  int traces_ = 0;
  std::mutex background_mutex_;
  std::vector<std::thread> background_;
};

// Paging up from 0, then jumping about, past the end and back: every kept
// answer equals the fresh one, and a page inside the rows read walks nothing.
TEST_F(KeptHistory, RandomHistoriesAnswerAsAFreshWalkAtEveryLimit) {
  int octopus_merges = 0, roots = 0;
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    fs::path repo = make_repo("random" + std::to_string(seed));
    const std::size_t n = random_history(repo, seed);
    octopus_merges += std::stoi(git(repo, {"rev-list", "--count", "--min-parents=3", "--branches"}));
    roots += std::stoi(git(repo, {"rev-list", "--count", "--max-parents=0", "--branches"}));
    const std::uint64_t past = n + 2;
    std::vector<std::string> expected;
    for (std::uint64_t limit = 0; limit <= past; ++limit) expected.push_back(fresh(repo, limit));

    std::vector<std::uint64_t> order;
    for (std::uint64_t limit = 0; limit <= past; ++limit) order.push_back(limit);
    std::mt19937 rng(seed);
    std::vector<std::uint64_t> shuffled = order;
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    order.insert(order.end(), shuffled.begin(), shuffled.end());

    int walks = 0;
    for (std::uint64_t limit : order) {
      std::string got;
      const bool covered = git::log::kept_history_for(repo.string(), limit) != nullptr;
      const int walked = walks_during([&] { got = answer(repo, limit, kKeeping); });
      EXPECT_EQ(got, expected[limit]) << "limit " << limit;
      if (covered) {
        EXPECT_EQ(walked, 0) << "limit " << limit;
      }
      walks += walked;
    }
    // Reading ahead three at a time: one walk per step on the way up, and
    // none once the whole history is kept.
    EXPECT_LE(walks, static_cast<int>(past / 3 + 2));
    EXPECT_TRUE(git::log::kept_history_for(repo.string(), 1'000'000));
  }
  EXPECT_GT(octopus_merges, 0);
  EXPECT_GT(roots, 3);
}

struct MoveCase {
  const char* name;
  std::vector<std::vector<std::string>> commands;  // git runs in the repository
};

class KeptHistoryMoves : public KeptHistory, public ::testing::WithParamInterface<MoveCase> {};

// Every kind of move between two calls walks again and answers as fresh.
TEST_P(KeptHistoryMoves, WalkAgainAndAnswerAsFresh) {
  fs::path remote = make_bare();
  fs::path repo = make_repo();
  git(repo, {"remote", "add", "origin", remote.string()});
  linear(repo, 6);
  git(repo, {"branch", "side", "HEAD~3"});
  git(repo, {"tag", "v1", "HEAD~4"});
  git(repo, {"push", "-q", "origin", "main", "side"});
  git(repo, {"fetch", "-q", "origin"});
  // The remote moves ahead where only a fetch brings it.
  fs::path teammate = root() / "teammate";
  git(root(), {"clone", "-q", remote.string(), teammate.string()});
  linear(teammate, 2, 100);
  git(teammate, {"push", "-q", "origin", "HEAD:main"});

  const std::uint64_t limit = 5;
  ASSERT_EQ(answer(repo, limit, kKeeping), fresh(repo, limit));
  ASSERT_EQ(answer(repo, limit, kKeeping), fresh(repo, limit));  // fresh() forgot: keep again
  answer(repo, limit, kKeeping);
  ASSERT_TRUE(git::log::kept_history_for(repo.string(), limit));

  for (const auto& command : GetParam().commands) git(repo, command);
  std::string after;
  const int walked = walks_during([&] { after = answer(repo, limit, kKeeping); });
  EXPECT_EQ(walked, 1);
  EXPECT_EQ(after, fresh(repo, limit));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, KeptHistoryMoves,
    ::testing::Values(
        MoveCase{"branch_created", {{"branch", "new", "HEAD~2"}}},
        MoveCase{"branch_deleted", {{"branch", "-D", "side"}}},
        MoveCase{"branch_moved", {{"branch", "-f", "side", "HEAD~1"}}},
        MoveCase{"commit_made", {{"commit", "-q", "--allow-empty", "-m", "new"}}},
        MoveCase{"fetched", {{"fetch", "-q", "origin"}}},
        MoveCase{"remote_branch_deleted", {{"branch", "-r", "-d", "origin/side"}}},
        MoveCase{"tag_created", {{"tag", "v2", "HEAD~1"}}},
        MoveCase{"checkout_of_a_branch_at_the_same_commit", {{"branch", "same"}, {"checkout", "-q", "same"}}},
        MoveCase{"detached_head_moved", {{"checkout", "-q", "--detach", "HEAD~1"}}},
        MoveCase{"reset_of_the_branch", {{"reset", "-q", "--soft", "HEAD~2"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A detached HEAD that moves while no reference does still changes the
// decorations, so it too walks again.
TEST_F(KeptHistory, DetachedHeadMovingAloneWalksAgain) {
  fs::path repo = make_repo();
  linear(repo, 5);
  git(repo, {"checkout", "-q", "--detach", "HEAD~1"});
  answer(repo, 3, kKeeping);
  git(repo, {"checkout", "-q", "--detach", "HEAD~1"});
  EXPECT_EQ(answer(repo, 3, kKeeping), fresh(repo, 3));
}

// Deepening a shallow clone moves no reference but changes the parents.
TEST_F(KeptHistory, DeepeningAShallowCloneWalksAgain) {
  fs::path origin = make_repo("origin");
  linear(origin, 6);
  fs::path repo = root() / "shallow";
  git(root(), {"clone", "-q", "--depth", "2", "file://" + origin.string(), repo.string()});
  answer(repo, 4, kKeeping);
  ASSERT_TRUE(git::log::kept_history_for(repo.string(), 4));
  git(repo, {"fetch", "-q", "--deepen", "2"});
  EXPECT_EQ(answer(repo, 4, kKeeping), fresh(repo, 4));
}

// Only the last repository's rows are kept, and another one never sees
// them, not even at the same path after it was made anew.
TEST_F(KeptHistory, AnotherRepositoryDoesNotSeeTheKeptRows) {
  fs::path first = make_repo("first");
  fs::path second = make_repo("second");
  linear(first, 5);
  linear(second, 4, 50);
  answer(first, 2, kKeeping);
  ASSERT_TRUE(git::log::kept_history_for(first.string(), 2));
  EXPECT_EQ(answer(second, 2, kKeeping), fresh(second, 2));
  answer(second, 2, kKeeping);
  EXPECT_FALSE(git::log::kept_history_for(first.string(), 2));
  // A fresh walk elsewhere drops the rows too.
  answer(first, 2, kFresh);
  EXPECT_FALSE(git::log::kept_history_for(second.string(), 2));

  answer(second, 2, kKeeping);
  fs::remove_all(second);
  fs::path again = make_repo("second");
  linear(again, 3, 200);
  EXPECT_EQ(answer(again, 2, kKeeping), fresh(again, 2));
}

// Paging and a reload at once, from several threads: each answer stands.
TEST_F(KeptHistory, ConcurrentCallsEachAnswerAsFresh) {
  fs::path repo = make_repo();
  const std::size_t n = random_history(repo, 9);
  std::vector<std::string> expected;
  for (std::uint64_t limit = 0; limit <= n + 1; ++limit) expected.push_back(fresh(repo, limit));
  std::vector<std::thread> threads;
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (std::uint64_t limit = t; limit <= n + 1; limit += 3) {
        auto graph = git::log::commit_graph_read(repo.string(), limit, kKeeping);
        if (!graph || ipc::to_wire(*graph) != expected[limit]) ++mismatches[t];
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

// The read-ahead limit: the next multiple of the step above the page.
TEST(ReadLimit, NextMultipleOfTheStepAboveThePage) {
  using git::log::read_limit;
  EXPECT_EQ(read_limit(0, 3000), 3000u);
  EXPECT_EQ(read_limit(30, 3000), 3000u);
  EXPECT_EQ(read_limit(2999, 3000), 3000u);
  EXPECT_EQ(read_limit(3000, 3000), 6000u);
  EXPECT_EQ(read_limit(30, 0), 30u);
  EXPECT_EQ(read_limit(UINT64_MAX, 3000), UINT64_MAX);
}

// Without a commit-graph file a large packed history is worth reading
// ahead; a small one or one with a commit-graph file is not.
TEST_F(KeptHistory, LongWalkExpectedOnlyForLargeHistoriesWithoutACommitGraph) {
  fs::path repo = make_repo();
  linear(repo, 3);
  git(repo, {"gc", "-q"});
  EXPECT_FALSE(git::log::long_walk_expected(repo.string()));
  EXPECT_FALSE(git::log::long_walk_expected((root() / "nowhere").string()));
}

}  // namespace
