// The commit graph read from real repositories: windows, lanes, remote
// reachability and edges.

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <algorithm>
#include <map>
#include <optional>

#include "git/log.h"
#include "ipc/graph_answer.h"
#include "support/git_sandbox.h"

namespace {

using git::log::CommitGraphData;
using git::log::GraphCommit;
using git::log::GraphEdge;
using testing_support::GitSandbox;
namespace fs = std::filesystem;

// Builds small histories with set dates and asks for their graph. The helpers commit without
// files, so the shape of the history is the one thing a test has to describe.
class CommitGraph : public GitSandbox {
 protected:
  // These variables belong to the process and would reach the git commands of later tests. They
  // are cleared here so that a test that stops early cleans up too.
  void TearDown() override {
    unsetenv("GIT_AUTHOR_DATE");
    unsetenv("GIT_COMMITTER_DATE");
    unsetenv("GIT_TRACE");
    unsetenv("GIT_TEST_DATE_NOW");
    GitSandbox::TearDown();
  }

  // Fixed dates make git's topological order, and so every lane, certain.
  void at(int seconds) {
    const std::string date = "@" + std::to_string(seconds) + " +0000";
    // Both dates are set because git orders commits by the committer date while the graph shows
    // the author's. They stay in force until the next call or the teardown.
    setenv("GIT_AUTHOR_DATE", date.c_str(), 1);
    setenv("GIT_COMMITTER_DATE", date.c_str(), 1);
  }
  void commit(const fs::path& repo, const std::string& message, int seconds) {
    at(seconds);
    // The commit needs no changed file, hence --allow-empty.
    git(repo, {"commit", "-q", "--allow-empty", "-m", message});
  }
  void merge(const fs::path& repo, const std::vector<std::string>& branches, const std::string& message,
             int seconds) {
    at(seconds);
    // --no-ff forces a merge commit even where git could just move the branch. Several branches
    // make one octopus merge, with parents in the order given.
    std::vector<std::string> args{"merge", "-q", "--no-ff", "-m", message};
    args.insert(args.end(), branches.begin(), branches.end());
    git(repo, args);
  }
  // R - A on main, F on branch f off R; `before_merge` runs just before
  // main merges f as Mg.
  fs::path merged_history(const std::function<void(const fs::path&)>& before_merge = {}) {
    fs::path repo = make_repo();
    commit(repo, "R", 1000);
    git(repo, {"branch", "f"});
    commit(repo, "A", 2000);
    checkout(repo, {"f"});
    commit(repo, "F", 3000);
    // Branch f is still checked out here, so a branch the callback creates starts at F. An empty
    // function counts as false and is skipped.
    if (before_merge) before_merge(repo);
    checkout(repo, {"main"});
    merge(repo, {"f"}, "Mg", 4000);
    // Without its branch, F is reachable through the merge alone and adds no tip or badge of its
    // own.
    git(repo, {"branch", "-D", "f"});
    return repo;
  }
  void checkout(const fs::path& repo, const std::vector<std::string>& args) {
    std::vector<std::string> all{"checkout", "-q"};
    all.insert(all.end(), args.begin(), args.end());
    git(repo, all);
  }

  // "one" pushed to origin's main, then `later` committed on top, a
  // thousand seconds apart.
  fs::path pushed_then_committed(const std::vector<std::string>& later) {
    fs::path remote = make_bare();
    fs::path repo = make_repo();
    git(repo, {"remote", "add", "origin", remote.string()});
    commit(repo, "one", 1000);
    // The push also writes refs/remotes/origin/main in this repository, which is what the
    // reachability tests depend on.
    git(repo, {"push", "-q", "origin", "main"});
    int seconds = 1000;
    // The time grows before it is passed on: "two" and "three" get 2000 and 3000, after "one" at
    // 1000.
    for (const std::string& message : later) commit(repo, message, seconds += 1000);
    return repo;
  }

  CommitGraphData graph(const fs::path& repo, std::uint64_t limit = 100) {
    auto g = git::log::commit_graph_sync(repo.string(), limit);
    // A failure is recorded with its text and the test goes on with an empty graph. Callers that
    // index the commits must therefore check the count first.
    EXPECT_TRUE(g.has_value()) << (g ? "" : g.error());
    return g ? *g : CommitGraphData{};
  }
};

std::vector<std::string> messages(const CommitGraphData& g) {
  std::vector<std::string> out;
  for (const auto& c : g.commits) out.push_back(c.message);
  return out;
}

std::map<std::string, std::uint64_t> lanes(const CommitGraphData& g) {
  std::map<std::string, std::uint64_t> out;
  // Keyed by subject, so a test that uses this must give its commits different subjects; a
  // repeated one would overwrite the earlier lane.
  for (const auto& c : g.commits) out[c.message] = c.lane;
  return out;
}

// The result points into the graph passed in, which must outlive it. A missing subject throws,
// since there is no commit to return.
const GraphCommit& by_message(const CommitGraphData& g, const std::string& message) {
  for (const auto& c : g.commits)
    if (c.message == message) return c;
  throw std::runtime_error("no commit " + message);
}

// Edges as "child->parent" by subject, in answer order.
std::vector<std::string> edge_names(const CommitGraphData& g) {
  std::map<std::string, std::string> subject;
  for (const auto& c : g.commits) subject[c.hash] = c.message;
  std::vector<std::string> out;
  // An edge to a commit that isn't loaded shows up as an empty name, such as "Mg->", because the
  // map lookup adds an empty entry. The comparison then fails visibly.
  for (const auto& e : g.edges) out.push_back(subject[e.from] + "->" + subject[e.to]);
  return out;
}

// Invariants of every answer: rows in order, lanes below the count, edges
// between loaded commits at their positions, parents below their children.
void expect_consistent(const CommitGraphData& g) {
  // Holds pointers into the graph's own commits, valid because the graph is not changed while this
  // runs.
  std::map<std::string, const GraphCommit*> loaded;
  std::uint64_t highest = 0;
  for (std::size_t i = 0; i < g.commits.size(); ++i) {
    EXPECT_EQ(g.commits[i].row, i);
    EXPECT_LT(g.commits[i].lane, g.lane_count);
    highest = std::max(highest, g.commits[i].lane + 1);
    loaded[g.commits[i].hash] = &g.commits[i];
  }
  // The count must be exactly the highest lane plus one, so a lane opened but unused at the top is
  // an error. With no commits both are 0.
  EXPECT_EQ(g.lane_count, highest);
  for (const auto& e : g.edges) {
    // Stops before the lookups below could follow a null pointer. A fatal failure leaves this
    // helper but not the test that called it.
    ASSERT_TRUE(loaded.count(e.from) && loaded.count(e.to));
    EXPECT_EQ(e.from_lane, loaded[e.from]->lane);
    EXPECT_EQ(e.from_row, loaded[e.from]->row);
    EXPECT_EQ(e.to_lane, loaded[e.to]->lane);
    EXPECT_EQ(e.to_row, loaded[e.to]->row);
    EXPECT_GT(e.to_row, e.from_row);
  }
}

// git lists nothing here (older versions fail with "does not have any
// commits"); either way the answer is the empty graph.
TEST_F(CommitGraph, EmptyRepositoryAnswersTheEmptyGraph) {
  fs::path repo = make_repo();
  const fs::path trace = root() / "trace.txt";
  // Git appends its trace to this file. It is set after the repository is made, so the setup
  // commands are not in it.
  setenv("GIT_TRACE", trace.c_str(), 1);
  CommitGraphData g = graph(repo, 30);
  unsetenv("GIT_TRACE");
  EXPECT_TRUE(g.commits.empty());
  EXPECT_TRUE(g.edges.empty());
  EXPECT_EQ(g.lane_count, 0u);
  EXPECT_FALSE(g.has_more);
  EXPECT_EQ(ipc::to_wire(g), R"({"commits":[],"edges":[],"lane_count":0,"has_more":false})");
  const std::string traced = read_file(trace);
  // The limit of 30 appears as 31, and the format is in quotes because the trace quotes arguments
  // as a shell would. The text stops before the decorate-refs arguments.
  EXPECT_NE(traced.find("git log --branches --tags --remotes --topo-order --max-count=31 "
                        "'--pretty=format:%H%x00%P%x00%an%x00%at%x00%s%x00%D' --decorate=full"),
            std::string::npos)
      << traced;
}

TEST_F(CommitGraph, FailuresCarryGitsOwnText) {
  fs::path plain = root() / "plain";
  fs::create_directories(plain);
  auto g = git::log::commit_graph_sync(plain.string(), 30);
  ASSERT_FALSE(g);
  // Looks for a part of the message, since the words around it belong to git.
  EXPECT_NE(g.error().find("not a git repository"), std::string::npos) << g.error();

  auto empty_path = git::log::commit_graph_sync("", 30);
  ASSERT_FALSE(empty_path);
  // An empty path gets a fixed text, so it can be compared whole.
  EXPECT_EQ(empty_path.error(), "that folder isn't a git repository.");
}

// shown is the number of commits expected in the answer, has_more whether older ones were left
// out.
struct WindowCase {
  const char* name;
  std::uint64_t limit;
  std::size_t shown;
  bool has_more;
};

// The fixture already derives from GoogleTest's Test class, so just the parameter interface is
// added; TestWithParam would bring in that base a second time.
class CommitGraphWindow : public CommitGraph, public ::testing::WithParamInterface<WindowCase> {};

// A linear history of three commits cut at different limits.
TEST_P(CommitGraphWindow, CutsTheHistoryAtTheLimit) {
  const WindowCase& c = GetParam();
  fs::path repo = make_repo();
  commit(repo, "one", 1000);
  commit(repo, "two", 2000);
  commit(repo, "three", 3000);
  CommitGraphData g = graph(repo, c.limit);
  expect_consistent(g);
  const std::vector<std::string> all{"three", "two", "one"};
  EXPECT_EQ(messages(g), std::vector<std::string>(all.begin(), all.begin() + c.shown));
  EXPECT_EQ(g.has_more, c.has_more);
  EXPECT_EQ(g.lane_count, c.shown ? 1u : 0u);
  // A line of n commits has n - 1 edges, and an edge to a parent outside the window is left out:
  // limit 2 gives one edge. Zero is handled apart because 0 - 1 would wrap in an unsigned type.
  EXPECT_EQ(g.edges.size(), c.shown ? c.shown - 1 : 0u);
  for (const auto& commit : g.commits) EXPECT_EQ(commit.lane, 0u);
}

// The extra commit asked for decides has_more. Limit 3 asks for four, gets three and answers
// false; limit 2 gets its third and answers true; limit 0 shows nothing yet still knows of more.
INSTANTIATE_TEST_SUITE_P(Limits, CommitGraphWindow,
                         ::testing::Values(WindowCase{"zero", 0, 0, true}, WindowCase{"below", 2, 2, true},
                                           WindowCase{"exact", 3, 3, false}, WindowCase{"above", 4, 3, false},
                                           WindowCase{"largest", std::numeric_limits<std::uint64_t>::max(), 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommitGraph, CommitsCarryTheirFieldsAndHeadDecoration) {
  fs::path repo = make_repo();
  commit(repo, "first", 1000);
  commit(repo, "second line one", 2000);
  git(repo, {"tag", "v1"});
  CommitGraphData g = graph(repo);
  ASSERT_EQ(g.commits.size(), 2u);
  const GraphCommit& top = g.commits[0];
  EXPECT_EQ(top.hash, git(repo, {"rev-parse", "HEAD"}));
  const std::string parent = git(repo, {"rev-parse", "HEAD~1"});
  EXPECT_EQ(top.parents, std::vector<std::string>{parent});
  EXPECT_EQ(top.author, "Test User");
  // The wording depends on today's date, but a commit from 1970 is surely some time "ago".
  EXPECT_NE(top.date.find("ago"), std::string::npos) << top.date;
  EXPECT_EQ(top.refs, (std::vector<std::string>{"HEAD -> main", "tag: v1"}));
  EXPECT_TRUE(g.commits[1].parents.empty());
  // The branch and the tag both sit on the second commit, so the first has no badge.
  EXPECT_TRUE(g.commits[1].refs.empty());

  // A user's log.decorate=full changes nothing.
  git(repo, {"config", "log.decorate", "full"});
  // Names must still come out short, though the user's setting asks for full ones.
  EXPECT_EQ(graph(repo).commits[0].refs, (std::vector<std::string>{"HEAD -> main", "tag: v1"}));

  // Detached on a branch tip, HEAD stands alone.
  checkout(repo, {"--detach", "main"});
  const std::vector<std::string> detached = graph(repo).commits[0].refs;
  ASSERT_EQ(detached.size(), 3u);
  EXPECT_EQ(detached[0], "HEAD");
  // The order after HEAD is left open: the branch may stand before or after the tag.
  EXPECT_NE(std::find(detached.begin(), detached.end(), "main"), detached.end());
}

TEST_F(CommitGraph, DetachedCommitsNoRefReachesAreNotListed) {
  fs::path repo = make_repo();
  commit(repo, "kept", 1000);
  checkout(repo, {"--detach"});
  commit(repo, "floating", 2000);
  // The log is asked for branches, tags and remotes, not for HEAD, so a commit that just a
  // detached HEAD points to is left out.
  EXPECT_EQ(messages(graph(repo)), std::vector<std::string>{"kept"});
}

// Y and X branch off P; once P joins them, lane 1 is free again for Z.
TEST_F(CommitGraph, LaneIsReusedAfterABranchEnds) {
  fs::path repo = make_repo();
  commit(repo, "R", 1000);
  commit(repo, "P", 2000);
  git(repo, {"branch", "x"});
  git(repo, {"branch", "y"});
  // Here HEAD~1 is R, so Z branches off below P and does not compete for P's lanes.
  git(repo, {"branch", "z", "HEAD~1"});
  checkout(repo, {"x"});
  commit(repo, "X", 3000);
  checkout(repo, {"y"});
  commit(repo, "Y", 4000);
  checkout(repo, {"z"});
  // Z is newer than P, yet topological order finishes the line through Y, X and P before it starts
  // on Z.
  commit(repo, "Z", 2500);
  CommitGraphData g = graph(repo);
  expect_consistent(g);
  ASSERT_EQ(messages(g), (std::vector<std::string>{"Y", "X", "P", "Z", "R"}));
  // Y takes lane 0 and X lane 1, both waiting for P. P settles in the lower one and frees lane 1,
  // which Z takes. Lanes 0 and 1 then both wait for R, which again takes the lower.
  EXPECT_EQ(lanes(g), (std::map<std::string, std::uint64_t>{{"Y", 0}, {"X", 1}, {"P", 0}, {"Z", 1}, {"R", 0}}));
  EXPECT_EQ(g.lane_count, 2u);
  EXPECT_EQ(edge_names(g), (std::vector<std::string>{"Y->P", "X->P", "P->R", "Z->R"}));
}

// T and the merge both wait for A; A takes the lower lane and frees the other.
TEST_F(CommitGraph, MergeWhoseFirstParentAnotherLaneAwaits) {
  fs::path repo = merged_history();
  // main~1 follows the first parent of the merge, so T branches off A.
  checkout(repo, {"-b", "t", "main~1"});
  commit(repo, "T", 5000);
  CommitGraphData g = graph(repo);
  expect_consistent(g);
  ASSERT_EQ(messages(g), (std::vector<std::string>{"T", "Mg", "F", "A", "R"}));
  // T leaves lane 0 waiting for A. The merge opens lane 1, also waiting for A, and lane 2 for its
  // second parent F. A then takes lane 0 and R follows it there.
  EXPECT_EQ(lanes(g), (std::map<std::string, std::uint64_t>{{"T", 0}, {"Mg", 1}, {"F", 2}, {"A", 0}, {"R", 0}}));
  EXPECT_EQ(g.lane_count, 3u);
  EXPECT_EQ(edge_names(g), (std::vector<std::string>{"T->A", "Mg->A", "Mg->F", "F->R", "A->R"}));
  // Edges come in the order of their children's rows, then of the parents, so index 2 is the
  // merge's second edge, Mg->F. It runs from lane 1, row 1 to lane 2, row 2.
  const GraphEdge& merge_to_f = g.edges[2];
  EXPECT_EQ(merge_to_f.from_lane, 1u);
  EXPECT_EQ(merge_to_f.from_row, 1u);
  EXPECT_EQ(merge_to_f.to_lane, 2u);
  EXPECT_EQ(merge_to_f.to_row, 2u);
}

// F waits for its other child G, so it comes after the window of two.
TEST_F(CommitGraph, SecondParentBeyondTheWindowGetsNoEdgeAndNoLane) {
  // The callback leaves g at F, which gives F a second child once G is committed.
  fs::path repo = merged_history([&](const fs::path& r) { git(r, {"branch", "g"}); });
  checkout(repo, {"g"});
  commit(repo, "G", 3500);

  CommitGraphData full = graph(repo);
  expect_consistent(full);
  ASSERT_EQ(messages(full), (std::vector<std::string>{"Mg", "A", "G", "F", "R"}));
  // The merge keeps lane 0 for A and reserves lane 1 for F. G comes before F and must open lane 2;
  // F then takes lane 1, the lower of the two that wait for it.
  EXPECT_EQ(lanes(full), (std::map<std::string, std::uint64_t>{{"Mg", 0}, {"A", 0}, {"G", 2}, {"F", 1}, {"R", 0}}));

  CommitGraphData window = graph(repo, 2);
  expect_consistent(window);
  EXPECT_EQ(messages(window), (std::vector<std::string>{"Mg", "A"}));
  EXPECT_EQ(edge_names(window), std::vector<std::string>{"Mg->A"});
  // With F outside the window no lane may be reserved for it, or the count would be 2 while the
  // rows use one.
  EXPECT_EQ(window.lane_count, 1u);
  EXPECT_TRUE(window.has_more);
}

// An unrelated root frees its lane at once; the octopus merge takes it and
// opens one lane per further parent.
TEST_F(CommitGraph, RootFreesItsLaneAndOctopusOpensOneLanePerParent) {
  fs::path repo = make_repo();
  commit(repo, "R", 1000);
  git(repo, {"branch", "b"});
  git(repo, {"branch", "c"});
  commit(repo, "A", 2000);
  checkout(repo, {"b"});
  commit(repo, "B", 2100);
  checkout(repo, {"c"});
  commit(repo, "C", 2200);
  checkout(repo, {"main"});
  merge(repo, {"b", "c"}, "O3", 3000);
  git(repo, {"branch", "-D", "b", "c"});
  // An orphan branch starts without a parent, so the next commit is a second root.
  checkout(repo, {"--orphan", "other"});
  commit(repo, "O", 5000);

  CommitGraphData g = graph(repo);
  expect_consistent(g);
  ASSERT_EQ(messages(g), (std::vector<std::string>{"O", "O3", "C", "B", "A", "R"}));
  // O has no parent and gives lane 0 back at once. O3 takes it and passes it to A, opening lane 1
  // for B and lane 2 for C. The three lanes then meet at R in lane 0.
  EXPECT_EQ(lanes(g), (std::map<std::string, std::uint64_t>{{"O", 0}, {"O3", 0}, {"C", 2}, {"B", 1}, {"A", 0}, {"R", 0}}));
  EXPECT_EQ(g.lane_count, 3u);
  EXPECT_EQ(by_message(g, "O3").parents.size(), 3u);
  EXPECT_EQ(edge_names(g), (std::vector<std::string>{"O3->A", "O3->B", "O3->C", "C->R", "B->R", "A->R"}));
}

TEST_F(CommitGraph, EverythingIsOnTheRemoteWithoutRemoteTrackingBranches) {
  fs::path repo = make_repo();
  commit(repo, "one", 1000);
  commit(repo, "two", 2000);
  // With no remote to compare against, nothing can be called unpushed, so the flag is true rather
  // than false.
  for (const auto& c : graph(repo).commits) EXPECT_TRUE(c.on_remote) << c.message;
}

TEST_F(CommitGraph, UnpushedCommitsAreNotOnTheRemote) {
  fs::path remote = make_bare();
  fs::path repo = make_repo();
  git(repo, {"remote", "add", "origin", remote.string()});
  commit(repo, "one", 1000);
  commit(repo, "two", 2000);
  git(repo, {"push", "-q", "-u", "origin", "main"});
  commit(repo, "three", 3000);
  commit(repo, "four", 4000);
  // A local-only branch beside the pushed history.
  checkout(repo, {"-b", "side", "main~2"});
  commit(repo, "side", 3500);

  CommitGraphData g = graph(repo);
  std::map<std::string, bool> on_remote;
  for (const auto& c : g.commits) on_remote[c.message] = c.on_remote;
  EXPECT_EQ(on_remote, (std::map<std::string, bool>{
                           {"four", false}, {"three", false}, {"side", false}, {"two", true}, {"one", true}}));
  // The local main has moved on to "four", leaving the remote's branch as the one badge here.
  EXPECT_EQ(by_message(g, "two").refs, (std::vector<std::string>{"origin/main"}));
}

// The walk stops at the window, yet a window that ends above the remote tip
// still marks nothing wrongly.
TEST_F(CommitGraph, ReachabilityWithinAWindowThatEndsAboveTheRemoteTip) {
  fs::path repo = pushed_then_committed({"two", "three"});
  CommitGraphData g = graph(repo, 2);
  ASSERT_EQ(messages(g), (std::vector<std::string>{"three", "two"}));
  // The pushed commit "one" is the third row and not loaded. Its absence must not be taken for a
  // repository without remotes, which would mark these rows true.
  for (const auto& c : g.commits) EXPECT_FALSE(c.on_remote) << c.message;
}

// The page's decorations name no remote-tracking branch when the remote's
// tip lies beyond the rows read; whether one exists elsewhere still decides,
// whether its ref is a loose file or packed, and a local branch named like
// one, or a folder left empty, is none.
TEST_F(CommitGraph, AWindowFarAboveTheRemoteTipStillKnowsTheRemote) {
  fs::path repo = pushed_then_committed({"two", "three", "four"});
  auto on_remote_in_window = [&] {
    CommitGraphData g = graph(repo, 1);
    EXPECT_EQ(messages(g), std::vector<std::string>{"four"});
    // An empty graph gives an empty optional, which equals neither true nor false, so the checks
    // below fail instead of reading a commit that isn't there.
    return g.commits.empty() ? std::optional<bool>{} : std::optional<bool>{g.commits[0].on_remote};
  };
  EXPECT_EQ(on_remote_in_window(), false) << "loose ref";
  git(repo, {"pack-refs", "--all"});
  // Confirms that the loose file is gone, so the next answer has to come from packed-refs.
  ASSERT_FALSE(fs::exists(repo / ".git" / "refs" / "remotes" / "origin" / "main"));
  EXPECT_EQ(on_remote_in_window(), false) << "packed ref";

  git(repo, {"branch", "-d", "-r", "origin/main"});
  // This creates refs/heads/origin/main at "one", a local branch whose short name equals that of
  // the remote-tracking one just deleted.
  git(repo, {"branch", "origin/main", "main~3"});
  fs::create_directories(repo / ".git" / "refs" / "remotes" / "origin");
  // The answer turns to true because the last real remote-tracking ref is gone; the local branch
  // and the empty folder must not keep it at false.
  EXPECT_EQ(on_remote_in_window(), true) << "no remote-tracking branch left";
}

// A subject may hold U+001F: it stays the subject, and the badges are the
// real ones, not the names written after it.
TEST_F(CommitGraph, UnitSeparatorsInASubjectForgeNoBadges) {
  fs::path repo = make_repo();
  commit(repo, "base", 1000);
  const std::string forged = "fix\x1forigin/main\x1ftag: v9.9.9";
  commit(repo, forged, 2000);
  git(repo, {"tag", "v1"});
  commit(repo, "top", 3000);
  CommitGraphData g = graph(repo);
  ASSERT_EQ(messages(g), (std::vector<std::string>{"top", forged, "base"}));
  // The real tag is the one badge; the "origin/main" and "tag: v9.9.9" inside the subject must add
  // none.
  EXPECT_EQ(g.commits[1].refs, std::vector<std::string>{"tag: v1"});
  EXPECT_EQ(g.commits[1].author, "Test User");
  EXPECT_EQ(g.commits[0].refs, std::vector<std::string>{"HEAD -> main"});
  EXPECT_TRUE(g.commits[2].refs.empty());
  // The fields before the subject must be intact as well, so the parent still links to the row
  // below.
  EXPECT_EQ(g.commits[1].parents, std::vector<std::string>{g.commits[2].hash});
  expect_consistent(g);
}

// Each date is written when the answer is made, exactly as git writes it at
// that moment.
TEST_F(CommitGraph, DatesAreGitsOwnRelativeDatesAtTheTimeOfTheAnswer) {
  fs::path repo = make_repo();
  // Seen from 100,000,000 the ages run from about 115 days to a little over three years; seen from
  // 2,000,000,000 they are decades. The same commits must give both sets of texts.
  const int made[] = {1000, 500'000, 40'000'000, 90'000'000};
  for (int when : made) commit(repo, "at " + std::to_string(when), when);
  for (const char* now : {"100000000", "2000000000"}) {
    setenv("GIT_TEST_DATE_NOW", now, 1);
    // Git lists from HEAD here and the graph from all branches, but this history is one line, so
    // both give the same order.
    const std::string expected = git(repo, {"log", "--date=relative", "--format=%ad"});
    std::string got;
    // Dates are joined with a newline between them and none at the end, to match the form of git's
    // output.
    for (const auto& c : graph(repo).commits) got += (got.empty() ? "" : "\n") + c.date;
    EXPECT_EQ(got, expected) << "now " << now;
  }
}

TEST_F(CommitGraph, WireFormKeepsDeclaredKeyOrder) {
  fs::path repo = make_repo();
  commit(repo, "one", 1000);
  commit(repo, "two", 2000);
  CommitGraphData g = graph(repo);
  const std::string wire = ipc::to_wire(g);
  const std::string& top = g.commits[0].hash;
  const std::string& bottom = g.commits[1].hash;
  // The date is taken from the graph because its wording changes with the clock. The other values
  // are fixed, and on_remote is true because the repository has no remote.
  const std::string expected_commit = R"({"hash":")" + top + R"(","parents":[")" + bottom +
                                      R"("],"author":"Test User","date":")" + g.commits[0].date +
                                      R"(","message":"two","refs":["HEAD -> main"],"lane":0,"row":0,"on_remote":true})";
  const std::string expected_edge = R"({"from":")" + top + R"(","to":")" + bottom +
                                    R"(","from_lane":0,"from_row":0,"to_lane":0,"to_row":1})";
  // Searching backwards from position 0 can match just at the start, so this tests a prefix. The
  // comma at its end shows that a second commit follows.
  EXPECT_EQ(wire.rfind(R"({"commits":[)" + expected_commit + ",", 0), 0u) << wire;
  // The fragment runs to the closing brace, which fixes the order of the keys after the commits:
  // edges, lane_count, has_more.
  EXPECT_NE(wire.find(R"("edges":[)" + expected_edge + R"(],"lane_count":1,"has_more":false})"), std::string::npos)
      << wire;
}

}  // namespace
