// Pull, push and force push against a local bare remote and a teammate's
// clone: the facts reported, the first-push upstream, the tracking retry,
// conflicts, and the classified refusals.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "git/commands/pull.h"
#include "git/commands/push.h"
#include "git/commands/upstream.h"
#include "ipc/answer.h"
#include "support/git_sandbox.h"
#include "support/loopback.h"

namespace {

namespace fs = std::filesystem;
using git::commands::CommandResult;

// Two tests compare raw_stderr with this text in full, so a change in its wording or punctuation
// has to be made here too. It names origin/main, which is why the test that leases a branch on
// fork searches for part of the sentence instead.
constexpr const char* kStaleLeaseText =
    "someone pushed to origin/main since you last looked, so the force push overwrote nothing: pull first to see "
    "their commits.";

// "work" tracks "main" on a bare "origin" holding two commits; "mate" is a
// teammate's clone of it.
class RemoteSync : public testing_support::GitSandbox {
 protected:
  // The two commits are pushed before the clone is made, so work, mate and the remote all start
  // from the same tip. Two are needed because many tests reset to HEAD~1 and must still have a
  // commit to stand on. A fatal failure in here keeps the test body from running.
  void SetUp() override {
    GitSandbox::SetUp();
    remote_ = make_bare();
    work_ = make_repo("work");
    git(work_, {"remote", "add", "origin", remote_.string()});
    commit_file(work_, "a.txt", "a\n");
    commit_file(work_, "b.txt", "b\n");
    // This gives main its upstream and also records origin/main in work. That recorded value is
    // what a later force push without an explicit commit is checked against.
    git(work_, {"push", "-q", "--set-upstream", "origin", "main"});
    mate_ = root() / "mate";
    ASSERT_EQ(testing_support::run_program({"git", "clone", "-q", remote_.string(), mate_.string()}).status, 0);
  }

  CommandResult pull() { return settled(git::commands::pull_sync(work_.string())); }
  CommandResult push() { return settled(git::commands::push_sync(work_.string())); }
  // Without an argument the lease rests on what work last saw of the remote branch. With one, the
  // remote must still hold exactly that commit, whatever a fetch has recorded since.
  CommandResult force_push(std::optional<std::string> expected = std::nullopt) {
    return settled(git::commands::force_push_sync(work_.string(), std::move(expected)));
  }

  // Splits two kinds of failure: an error in the std::expected fails the test here, while a push
  // or pull that git refused comes back as a CommandResult with its flags set. The streamed
  // r.error() is evaluated only when the check fails, so it is never read while a value is
  // present. The empty result then lets the test carry on to its own checks.
  static CommandResult settled(const std::expected<CommandResult, std::string>& r) {
    EXPECT_TRUE(r) << r.error();
    return r ? *r : CommandResult{};
  }

  std::string head(const fs::path& repo) { return git(repo, {"rev-parse", "HEAD"}); }
  // Asks the bare repository itself rather than work's origin/ refs, so it sees a teammate's push
  // that work hasn't fetched yet.
  std::string remote_tip(const std::string& branch) { return git(remote_, {"rev-parse", "refs/heads/" + branch}); }
  // Every ref of the remote with its commit, one per line.
  std::string remote_refs() { return git(remote_, {"for-each-ref", "--format=%(refname) %(objectname)"}); }
  std::string upstream_of(const fs::path& repo) { return git(repo, {"rev-parse", "--abbrev-ref", "@{u}"}); }
  // A commit as a refused push lists it among those the remote has and HEAD lacks.
  nlohmann::json commit_entry(const std::string& hash) {
    // The details are read in work, so the commit object has to exist there. It needn't be on a
    // branch any more: a commit dropped by a hard reset can still be looked up by its hash.
    return {{"author", git(work_, {"log", "-1", "--format=%an", hash})},
            {"hash", hash},
            {"subject", git(work_, {"log", "-1", "--format=%s", hash})}};
  }

  // Each call puts exactly one new commit on the remote, which the tests rely on when they check
  // counts. Work isn't told: its origin/main stays at the old commit until something fetches. The
  // clone must be level with the remote, or its own push would be refused.
  void mate_pushes(const std::string& file, const std::string& content) {
    commit_file(mate_, file, content);
    git(mate_, {"push", "-q", "origin", "HEAD"});
  }

  fs::path remote_, work_, mate_;
};

TEST_F(RemoteSync, PullWithNothingNewCountsNoCommits) {
  std::string before = head(work_);
  CommandResult r = pull();
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.command, "git pull --no-rebase");
  // Both ends of the range are given as the first seven characters of the hash, and they are equal
  // here because HEAD didn't move.
  EXPECT_EQ(r.data, (nlohmann::json{{"after", before.substr(0, 7)}, {"before", before.substr(0, 7)},
                                    {"branch", "main"}, {"commits", 0}, {"remote", "origin/main"}}));
}

TEST_F(RemoteSync, PullBringsTheTeammatesCommits) {
  std::string before = head(work_);
  mate_pushes("c.txt", "c\n");
  mate_pushes("d.txt", "d\n");
  mate_pushes("e.txt", "e\n");
  CommandResult r = pull();
  ASSERT_TRUE(r.success) << r.raw_stderr.value_or("");
  // Work has no commits of its own, so the pull is a fast-forward and both clones end on the very
  // same commit, with no merge in between.
  EXPECT_EQ(head(work_), head(mate_));
  // Compares the whole serialized answer, so it pins the order of the keys, the null for an absent
  // raw_stderr and the number form of the count. The count is 3 because mate_pushes ran three
  // times.
  EXPECT_EQ(ipc::to_wire(r),
            R"({"success":true,"auth_error":false,"network_error":false,"conflict":false,"non_fast_forward":false,)"
            R"("raw_stderr":null,"data":{"after":")" + head(mate_).substr(0, 7) + R"(","before":")" +
                before.substr(0, 7) + R"(","branch":"main","commits":3,"remote":"origin/main"},"command":"git pull --no-rebase"})");
}

TEST_F(RemoteSync, PullMergesDivergedWork) {
  mate_pushes("m.txt", "m\n");
  // The commit touches a different file from the teammate's, so the histories diverge but merge
  // without a conflict. It was already in HEAD before the pull, which is why it isn't part of the
  // count of 2 below.
  commit_file(work_, "w.txt", "w\n");
  CommandResult r = pull();
  ASSERT_TRUE(r.success) << r.raw_stderr.value_or("");
  EXPECT_EQ(git(work_, {"rev-list", "--count", "--merges", "HEAD"}), "1");
  EXPECT_EQ(r.data["commits"], 2);  // the teammate's commit and the merge
}

TEST_F(RemoteSync, PullWithoutTrackingRetriesOriginAndTracksIt) {
  // With the tracking setting gone, a bare pull has nothing to merge from and fails. The answer
  // must then come from a second attempt that names origin and the branch.
  git(work_, {"branch", "--unset-upstream"});
  mate_pushes("c.txt", "c\n");
  CommandResult r = pull();
  ASSERT_TRUE(r.success) << r.raw_stderr.value_or("");
  EXPECT_EQ(r.command, "git pull --no-rebase origin main");
  // The label is the bare remote name here, not origin/main, because the branch had no upstream
  // when the pull began. The check on upstream_of below shows that one exists afterwards.
  EXPECT_EQ(r.data["remote"], "origin");
  EXPECT_EQ(r.data["commits"], 1);
  EXPECT_EQ(upstream_of(work_), "origin/main");
  EXPECT_EQ(head(work_), head(mate_));
}

// The new branch has no upstream and doesn't exist on the remote either, so both the plain pull
// and the retry with names fail. The result mixes the two: the command of the first attempt, the
// error text of the second, and an empty object rather than null as data.
TEST_F(RemoteSync, FailedRetryKeepsTheFirstCommandAndReportsTheRetrysText) {
  git(work_, {"switch", "-q", "-c", "feature"});
  CommandResult r = pull();
  EXPECT_FALSE(r.success);
  EXPECT_EQ(r.command, "git pull --no-rebase");
  ASSERT_TRUE(r.raw_stderr.has_value());
  EXPECT_NE(r.raw_stderr->find("couldn't find remote ref feature"), std::string::npos) << *r.raw_stderr;
  EXPECT_EQ(r.data, nlohmann::json::object());
}

// The tracked flag decides whether main keeps its upstream before the pull; target is the label
// the conflict must then carry. The untracked case reaches the same conflict through the retry, so
// its label is origin alone.
struct ConflictCase {
  const char* name;
  bool tracked;
  const char* target;
};

class PullConflict : public RemoteSync, public ::testing::WithParamInterface<ConflictCase> {};

TEST_P(PullConflict, LeavesAPausedMergeNamedByTheRemoteLabel) {
  if (!GetParam().tracked) git(work_, {"branch", "--unset-upstream"});
  // Both sides replace the only line of a.txt, so git can't merge it by itself. The teammate's
  // version is pushed first and the local one is committed without fetching.
  mate_pushes("a.txt", "theirs\n");
  commit_file(work_, "a.txt", "ours\n");
  CommandResult r = pull();
  EXPECT_FALSE(r.success);
  EXPECT_TRUE(r.conflict);
  EXPECT_FALSE(r.network_error || r.auth_error || r.non_fast_forward);
  EXPECT_EQ(r.data, (nlohmann::json{{"branch", "main"}, {"files", {"a.txt"}}, {"target", GetParam().target}}));
  // MERGE_HEAD exists only while a merge is unfinished, so status 0 proves that the pull left the
  // conflict in place to be resolved and didn't abort the merge.
  EXPECT_EQ(try_git(work_, {"rev-parse", "-q", "--verify", "MERGE_HEAD"}).status, 0);
}

// The last argument turns each case's name into the test's name. GoogleTest requires these to be
// unique and made of letters, digits and underscores, which holds for the other two parameterized
// suites as well.
INSTANTIATE_TEST_SUITE_P(Upstream, PullConflict,
                         ::testing::Values(ConflictCase{"tracked", true, "origin/main"},
                                           ConflictCase{"untracked", false, "origin"}),
                         [](const auto& info) { return std::string(info.param.name); });

// There is no remote branch to count from, yet commits is 2 and not 4: f1 and f2 are new, while
// the two commits below them are already on origin through main. The before field holds a phrase
// instead of a hash.
TEST_F(RemoteSync, FirstPushSetsTheUpstream) {
  git(work_, {"switch", "-q", "-c", "feature"});
  commit_file(work_, "f1.txt", "1\n");
  commit_file(work_, "f2.txt", "2\n");
  CommandResult r = push();
  ASSERT_TRUE(r.success) << r.raw_stderr.value_or("");
  EXPECT_EQ(r.command, "git push --set-upstream origin feature");
  EXPECT_EQ(r.data, (nlohmann::json{{"after", head(work_).substr(0, 7)}, {"before", "no upstream yet"},
                                    {"branch", "feature"}, {"commits", 2}, {"hadUpstream", false}, {"remote", "origin"}}));
  EXPECT_EQ(upstream_of(work_), "origin/feature");
  EXPECT_EQ(remote_tip("feature"), head(work_));
}

TEST_F(RemoteSync, PushToTheUpstreamReportsItsOldTip) {
  // Read before the push, since afterwards the remote no longer shows where the branch stood. The
  // before field must match this commit.
  std::string old_tip = remote_tip("main");
  commit_file(work_, "c.txt", "c\n");
  commit_file(work_, "d.txt", "d\n");
  CommandResult r = push();
  ASSERT_TRUE(r.success) << r.raw_stderr.value_or("");
  EXPECT_EQ(r.command, "git push origin main");
  EXPECT_EQ(r.data, (nlohmann::json{{"after", head(work_).substr(0, 7)}, {"before", old_tip.substr(0, 7)},
                                    {"branch", "main"}, {"commits", 2}, {"hadUpstream", true}, {"remote", "origin/main"}}));
  EXPECT_EQ(remote_tip("main"), head(work_));
}

// A push that finds the remote up to date is a success with a count of 0, not a refusal.
TEST_F(RemoteSync, PushWithNothingToSendSucceedsWithNoCommits) {
  CommandResult r = push();
  EXPECT_TRUE(r.success) << r.raw_stderr.value_or("");
  EXPECT_EQ(r.data["commits"], 0);
}

// Work never fetched, so its HEAD still contains all it knew of origin/main. That is the
// difference from a rewound branch: the remote moved ahead, the user didn't go back. The answer
// has rewound as false and carries no remoteOnly list, and the teammate's commit remains the tip.
TEST_F(RemoteSync, PushBehindATeammateIsRefusedAndNotRewound) {
  mate_pushes("m.txt", "m\n");
  commit_file(work_, "w.txt", "w\n");
  CommandResult r = push();
  EXPECT_FALSE(r.success);
  EXPECT_TRUE(r.non_fast_forward);
  EXPECT_EQ(r.data, (nlohmann::json{{"remote", "origin/main"}, {"rewound", false}}));
  EXPECT_EQ(remote_tip("main"), head(mate_));
}

TEST_F(RemoteSync, PushAfterResettingBackIsRewoundAndTheForcePushWins) {
  std::string pushed = head(work_);
  // Drops the b.txt commit that the remote already has; the c.txt commit then takes its place.
  // Remote and HEAD now differ by one commit on each side, and the one that only the remote has is
  // the entry expected in remoteOnly.
  git(work_, {"reset", "-q", "--hard", "HEAD~1"});
  commit_file(work_, "c.txt", "c\n");
  CommandResult refused = push();
  EXPECT_TRUE(refused.non_fast_forward);
  EXPECT_EQ(refused.data, (nlohmann::json{{"remote", "origin/main"},
                                          {"remoteOnly", {commit_entry(pushed)}},
                                          {"rewound", true}}));

  // Nobody else has pushed, so the remote still stands where work last saw it and the lease holds.
  // The before field names the commit that was replaced.
  CommandResult forced = force_push();
  ASSERT_TRUE(forced.success) << forced.raw_stderr.value_or("");
  EXPECT_EQ(forced.command, "git push --force-with-lease origin main");
  EXPECT_EQ(forced.data, (nlohmann::json{{"after", head(work_).substr(0, 7)}, {"before", pushed.substr(0, 7)},
                                         {"branch", "main"}, {"remote", "origin/main"}}));
  EXPECT_EQ(remote_tip("main"), head(work_));
}

// Work's origin/main is out of date because it didn't fetch after the teammate's push, so the
// lease fails. This refusal must not be flagged as non_fast_forward, the flag that the refused
// plain pushes in this suite carry; it is told by its text.
TEST_F(RemoteSync, ForcePushOverUnseenWorkIsRefusedAndSaysSomeonePushed) {
  mate_pushes("m.txt", "m\n");
  git(work_, {"reset", "-q", "--hard", "HEAD~1"});
  CommandResult r = force_push();
  EXPECT_FALSE(r.success);
  EXPECT_FALSE(r.non_fast_forward);
  EXPECT_EQ(r.raw_stderr, kStaleLeaseText);
  EXPECT_EQ(remote_tip("main"), head(mate_));
}

// The teammate's main moves on; the user resets a second branch "feat" back
// past pushed work. With push.default=matching a push without names would
// take main back as well.
TEST_F(RemoteSync, ForcePushMovesOnlyTheCurrentBranchUnderMatching) {
  git(work_, {"config", "push.default", "matching"});
  git(work_, {"switch", "-q", "-c", "feat"});
  commit_file(work_, "f.txt", "f\n");
  git(work_, {"push", "-q", "--set-upstream", "origin", "feat"});
  mate_pushes("m.txt", "m\n");
  // The fetch matters for the test. It brings origin/main up to the teammate's commit, so a lease
  // on main would hold too and wouldn't stop a forced push of every matching branch from taking
  // main back. Only naming feat in the push protects main.
  git(work_, {"fetch", "-q"});
  git(work_, {"reset", "-q", "--hard", "HEAD~1"});
  commit_file(work_, "g.txt", "g\n");

  CommandResult refused = push();
  EXPECT_TRUE(refused.non_fast_forward);
  EXPECT_EQ(refused.command, "git push origin feat");
  EXPECT_EQ(refused.data, (nlohmann::json{{"remote", "origin/feat"},
                                          {"remoteOnly", {commit_entry(git(remote_, {"rev-parse", "refs/heads/feat"}))}},
                                          {"rewound", true}}));

  CommandResult forced = force_push();
  ASSERT_TRUE(forced.success) << forced.raw_stderr.value_or("");
  EXPECT_EQ(forced.command, "git push --force-with-lease origin feat");
  EXPECT_EQ(remote_tip("feat"), head(work_));
  // Local main still lacks the teammate's commit, so this would fail had main been sent along with
  // feat.
  EXPECT_EQ(remote_tip("main"), head(mate_));
}

// The window showed origin/feat at one commit; a fetch in a terminal then
// brought a teammate's push. The force push leased on what the window showed
// is refused and the teammate's commit stays.
TEST_F(RemoteSync, ForcePushLeasedOnTheShownCommitRefusesWhenTheRemoteMovedSince) {
  std::string shown = remote_tip("main");
  mate_pushes("m.txt", "m\n");
  // After this fetch origin/main equals the remote's tip, so a lease on the recorded value would
  // pass and wipe out the teammate's commit. Only the commit passed in, taken before that push,
  // can still reveal the move.
  git(work_, {"fetch", "-q"});
  git(work_, {"reset", "-q", "--hard", "HEAD~1"});

  CommandResult r = force_push(shown);
  EXPECT_FALSE(r.success);
  EXPECT_EQ(r.command, "git push --force-with-lease origin main");
  EXPECT_EQ(r.raw_stderr, kStaleLeaseText);
  EXPECT_EQ(remote_tip("main"), head(mate_));

  // Leasing on the tip as it is now states that the teammate's commit has been seen, so the same
  // push goes through and replaces it. The before field then names that commit.
  CommandResult now = force_push(remote_tip("main"));
  ASSERT_TRUE(now.success) << now.raw_stderr.value_or("");
  EXPECT_EQ(now.data["before"], head(mate_).substr(0, 7));
  EXPECT_EQ(remote_tip("main"), head(work_));
}

TEST_F(RemoteSync, ForcePushRefusesWhatItCannotLeaseAndChangesNothing) {
  git(work_, {"reset", "-q", "--hard", "HEAD~1"});
  std::string refs = remote_refs();
  // The setup steps run in the one repository and add up from case to case: by the time HEAD is
  // detached, main has already lost its upstream. The order of the table is therefore part of the
  // test, and the two bad hashes come first, while the upstream still exists.
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> setup;
    std::optional<std::string> expected;
    const char* text;
  };
  // The word main would resolve to a commit in git, and so would seven characters of a hash, but
  // both are turned down: a lease must name one commit in full.
  const Case cases[] = {
      {"not a hash", {}, "main", "the remote branch's commit must be given as a full commit hash: main"},
      {"short hash", {}, remote_tip("main").substr(0, 7), "must be given as a full commit hash"},
      {"no upstream", {{"branch", "-q", "--unset-upstream"}}, std::nullopt, "this branch has no upstream yet"},
      {"detached", {{"switch", "-q", "--detach"}}, std::nullopt, "HEAD isn't on a branch"},
  };
  for (const Case& c : cases) {
    for (const auto& args : c.setup) git(work_, args);
    CommandResult r = force_push(c.expected);
    EXPECT_FALSE(r.success) << c.name;
    EXPECT_NE(r.raw_stderr.value_or("").find(c.text), std::string::npos) << c.name << ": " << r.raw_stderr.value_or("");
    // The same snapshot, taken once before the loop, serves every case, because none of them may
    // move, add or delete a ref on the remote.
    EXPECT_EQ(remote_refs(), refs) << c.name;
  }
}

// The vector must hold exactly two entries, since the test reads them by index as the key and the
// value for git config.
struct ConfigCase {
  const char* name;
  std::vector<std::string> key_and_value;
};

// GoogleTest finds this overload through the type's namespace and prints the case by name when a
// test fails, in place of its raw bytes.
void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

class PushConfig : public RemoteSync, public ::testing::WithParamInterface<ConfigCase> {};

// A second branch and an annotated tag wait to be sent; whatever the
// configuration says, push and force push send the current branch alone, to
// its upstream.
TEST_P(PushConfig, PushAndForcePushMoveOnlyTheUpstreamBranch) {
  git(work_, {"config", GetParam().key_and_value[0], GetParam().key_and_value[1]});
  // Each of these steps leaves something that a broader push would send. The remote gets a branch
  // other at main's tip, the local other tracks it and then gains an unsent commit, and the
  // annotated tag sits on the unsent c.txt commit. The setup push names its refspec, so it sends
  // only what is written here.
  git(work_, {"push", "-q", "origin", "main:other"});
  git(work_, {"branch", "other"});
  git(work_, {"branch", "-q", "--set-upstream-to", "origin/other", "other"});
  git(work_, {"switch", "-q", "other"});
  commit_file(work_, "o.txt", "o\n");
  git(work_, {"switch", "-q", "main"});
  commit_file(work_, "c.txt", "c\n");
  git(work_, {"tag", "-a", "-m", "v1", "v1"});
  std::string other = remote_tip("other");

  CommandResult pushed = push();
  ASSERT_TRUE(pushed.success) << pushed.raw_stderr.value_or("");
  EXPECT_EQ(pushed.command, "git push origin main");
  EXPECT_EQ(remote_tip("main"), head(work_));

  // Removes the c.txt commit that was just pushed, so the force push has to move the remote's main
  // back by one commit. The tag still exists locally and must stay there.
  git(work_, {"reset", "-q", "--hard", "HEAD~1"});
  CommandResult forced = force_push();
  ASSERT_TRUE(forced.success) << forced.raw_stderr.value_or("");
  EXPECT_EQ(remote_tip("main"), head(work_));
  EXPECT_EQ(remote_tip("other"), other);
  EXPECT_EQ(remote_refs().find("refs/tags/"), std::string::npos) << remote_refs();
  // Checks the full list of refs, sorted by name as for-each-ref gives them, so an unexpected ref
  // of any kind fails the test and not just a tag.
  EXPECT_EQ(git(remote_, {"for-each-ref", "--format=%(refname)"}), "refs/heads/main\nrefs/heads/other");
}

// Each setting widens what a plain git push would send: matching takes every branch that exists
// under the same name on the remote, followTags adds annotated tags reachable from the pushed
// commits, and the wildcard refspec maps every local branch.
INSTANTIATE_TEST_SUITE_P(
    Settings, PushConfig,
    ::testing::Values(ConfigCase{"matching", {"push.default", "matching"}},
                      ConfigCase{"followTags", {"push.followTags", "true"}},
                      ConfigCase{"pushRefspec", {"remote.origin.push", "refs/heads/*:refs/heads/*"}}),
    [](const auto& info) { return std::string(info.param.name); });

// With push.default=upstream, a branch whose upstream has another name is
// pushed to that name, and the shown line says so.
TEST_F(RemoteSync, PushToAnUpstreamOfAnotherNameShowsBothNames) {
  git(work_, {"config", "push.default", "upstream"});
  git(work_, {"switch", "-q", "-c", "work", "--track", "origin/main"});
  commit_file(work_, "w.txt", "w\n");
  CommandResult r = push();
  ASSERT_TRUE(r.success) << r.raw_stderr.value_or("");
  EXPECT_EQ(r.command, "git push origin work:main");
  EXPECT_EQ(remote_tip("main"), head(work_));
  // With -q and --verify, rev-parse exits with 1 when the ref doesn't exist. So the commit landed
  // on main and no branch called work was created on the remote.
  EXPECT_EQ(try_git(remote_, {"rev-parse", "--verify", "-q", "refs/heads/work"}).status, 1);
}

// An http remote that refuses the connection reads as unreachable, for every
// remote command.
TEST_F(RemoteSync, RefusedHttpConnectionIsANetworkFailure) {
  // Nothing listens on the port, so the connection is refused at once and the test needs no
  // outside network.
  git(work_, {"remote", "set-url", "origin",
              "http://127.0.0.1:" + std::to_string(testing_support::closed_loopback_port()) + "/r.git"});
  using Run = std::expected<CommandResult, std::string> (*)(std::string);
  // The address of force_push_sync doesn't fit Run because the function has a second parameter.
  // The lambda calls it with the repository alone, and since it captures nothing it converts to
  // the same function pointer type as the other two.
  Run force = [](std::string repo) { return git::commands::force_push_sync(std::move(repo)); };
  for (Run run : {Run{&git::commands::pull_sync}, Run{&git::commands::push_sync}, force}) {
    // The file's content is the current HEAD hash, which changes with each commit. So every pass
    // has a real change to commit and something new to push.
    commit_file(work_, "n.txt", head(work_));  // something to send
    CommandResult r = settled(run(work_.string()));
    EXPECT_FALSE(r.success);
    EXPECT_TRUE(r.network_error) << r.command;
    // The label comes out as origin/main although the remote can't be reached, and raw_stderr
    // stays unset: the flag alone tells what went wrong.
    EXPECT_EQ(r.data, (nlohmann::json{{"remote", "origin/main"}}));
    EXPECT_EQ(r.raw_stderr, std::nullopt);
  }
}

// A second bare remote "fork" beside "origin", both holding main.
class PushDestination : public RemoteSync {
 protected:
  void SetUp() override {
    RemoteSync::SetUp();
    fork_ = make_bare("fork.git");
    git(work_, {"remote", "add", "fork", fork_.string()});
    // Pushed without setting an upstream, so main keeps tracking origin/main while fork holds the
    // same commit. The push also records fork/main in work.
    git(work_, {"push", "-q", "fork", "main"});
  }

  // Every branch ref of both remotes and of the work repository, and its
  // local configuration: what a push may change.
  std::map<std::string, std::string> snapshot() {
    // Keys look like origin:refs/heads/main, the same form as where_git_would_push returns and
    // DestinationCase::moved holds. That lets a test replace one entry by its key and compare
    // whole maps.
    std::map<std::string, std::string> refs;
    // The first element spells out std::pair so the list's element type can be deduced from it;
    // the shorter ones after it are converted to that type.
    for (const auto& [name, repo] : {std::pair{"origin", remote_}, {"fork", fork_}, {"local", work_}}) {
      // refs/for is listed because one mapping sends main there, outside refs/heads.
      // Remote-tracking refs are left out, since a successful push updates them in work and the
      // maps would then differ.
      std::string listed = git(repo, {"for-each-ref", "--format=%(refname) %(objectname)", "refs/heads", "refs/for",
                                      "refs/tags"});
      std::istringstream lines(listed);
      for (std::string line; std::getline(lines, line);) {
        std::size_t space = line.find(' ');
        if (space != std::string::npos) refs[std::string(name) + ":" + line.substr(0, space)] = line.substr(space + 1);
      }
    }
    // Keeping the configuration under a key of its own makes the comparison also fail when a push
    // writes a setting, such as a new upstream.
    refs["config"] = git(work_, {"config", "--local", "--list"});
    return refs;
  }

  // Where git itself would push the current branch: "fork:refs/heads/feat",
  // or "" when it refuses.
  std::string where_git_would_push(const std::string& branch) {
    // The dry run contacts the remote and works out the destination but sends nothing. The
    // porcelain format gives a line starting with To for the remote, then per ref a flag
    // character, a tab, source and destination joined by a colon, and a tab before the summary.
    testing_support::CommandOutput out = try_git(work_, {"push", "--dry-run", "--porcelain"});
    if (out.status != 0) return "";
    std::string remote, found;
    std::istringstream lines(out.out);
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("To ")) remote = line.substr(3) == fork_.string() ? "fork" : "origin";
      std::string prefix = "\trefs/heads/" + branch + ":";
      std::size_t at = line.find(prefix);
      // The flag takes position 0, so a real ref line has the tab that opens the prefix at
      // position 1; an exclamation mark as the flag means rejected. For feat on fork, the text
      // after the prefix is cut at the next tab, leaving refs/heads/feat, and the result is
      // fork:refs/heads/feat.
      if (at == 1 && line[0] != '!') {
        std::string rest = line.substr(at + prefix.size());
        found = remote + ":" + rest.substr(0, rest.find('\t'));
      }
    }
    return found;
  }

  void run_in(const fs::path& repo, const std::vector<std::string>& step) {
    // A commit step isn't git's own command: it names one file, and that name plus a newline
    // becomes the content. So f.txt and g.txt in one case give two different commits. All other
    // steps go to git as they are.
    if (step.front() == "commit")
      commit_file(repo, step.at(1), step.at(1) + "\n");
    else
      git(repo, step);
  }

  fs::path fork_;
};

// The moved field picks the branch of the test: when it is empty, the push must be refused and
// says must occur in the refusal; otherwise says isn't looked at. Refused cases show the bare git
// push, since no destination was settled on.
struct DestinationCase {
  const char* name;
  std::vector<std::vector<std::string>> setup;  // in work; {"commit", file} commits a file, {"@fork", ...} runs in fork
  const char* command;                          // the shown command of the push
  const char* moved;                            // the one ref that moves, "" when the push is refused
  const char* says;                             // part of the refusal
};

void PrintTo(const DestinationCase& c, std::ostream* os) { *os << c.name; }

class PushGoes : public PushDestination, public ::testing::WithParamInterface<DestinationCase> {};

// The push moves exactly the ref that a plain "git push" would move, and
// refuses where git refuses, with nothing changed; so does a force push.
TEST_P(PushGoes, WhereGitWouldPushIt) {
  const DestinationCase& c = GetParam();
  // Each step is copied, because the @fork marker is erased before the rest is run and the
  // parameter itself is const.
  for (auto step : c.setup) {
    if (step.front() == "@fork") {
      step.erase(step.begin());
      run_in(fork_, step);
    } else {
      run_in(work_, step);
    }
  }
  std::string branch = git(work_, {"branch", "--show-current"});
  // Checks the table against git itself before the code under test runs. It has to come before the
  // push, which changes what there is to send.
  EXPECT_EQ(where_git_would_push(branch), c.moved);
  std::map<std::string, std::string> before = snapshot();

  CommandResult r = push();
  EXPECT_EQ(r.command, c.command);
  // Starts from the state before the push and changes at most one entry, so the final comparison
  // catches a missing move as well as any extra ref or setting. A branch that is new to the remote
  // simply adds its key.
  std::map<std::string, std::string> expected = before;
  if (*c.moved) {
    ASSERT_TRUE(r.success) << r.raw_stderr.value_or("");
    expected[c.moved] = head(work_);
    EXPECT_EQ(r.data["branch"], branch);
  } else {
    EXPECT_FALSE(r.success);
    EXPECT_FALSE(r.network_error || r.auth_error || r.non_fast_forward);
    EXPECT_NE(r.raw_stderr.value_or("").find(c.says), std::string::npos) << r.raw_stderr.value_or("");
    EXPECT_EQ(r.data, nlohmann::json::object());

    // The force push must refuse with the very same text, and it runs before the closing snapshot,
    // so that one comparison covers both attempts.
    CommandResult forced = force_push();
    EXPECT_FALSE(forced.success);
    EXPECT_EQ(forced.raw_stderr, r.raw_stderr);
  }
  EXPECT_EQ(snapshot(), expected);
}

// Shown command and moved ref can differ on purpose. In mapping_to_another_branch the command is
// git push origin main, but remote.origin.push maps main to refs/heads/other, so other moves to
// work's HEAD and origin's main stays where it was.
INSTANTIATE_TEST_SUITE_P(
    Configurations, PushGoes,
    ::testing::Values(
        DestinationCase{"made_from_origin_main",
                        {{"switch", "-q", "-c", "feat", "origin/main"}, {"commit", "f.txt"}},
                        "git push", "",
                        "feat's upstream is origin/main, which has a different name, so git won't push feat there "
                        "(push.default is simple). to publish feat under its own name, run git push -u origin feat."},
        DestinationCase{"upstream_set_to_another_name",
                        {{"push", "-q", "origin", "main:other"}, {"switch", "-q", "-c", "feat"}, {"commit", "f.txt"},
                         {"branch", "-q", "-u", "origin/other"}},
                        "git push", "", "feat's upstream is origin/other, which has a different name"},
        DestinationCase{"push_remote",
                        {{"switch", "-q", "-c", "feat"}, {"commit", "f.txt"}, {"push", "-q", "-u", "origin", "feat"},
                         {"commit", "g.txt"}, {"config", "branch.feat.pushRemote", "fork"}},
                        "git push fork feat", "fork:refs/heads/feat", ""},
        DestinationCase{"push_default_remote",
                        {{"commit", "c.txt"}, {"config", "remote.pushDefault", "fork"}},
                        "git push fork main", "fork:refs/heads/main", ""},
        DestinationCase{"local_upstream",
                        {{"switch", "-q", "-c", "feat"}, {"commit", "f.txt"}, {"branch", "-q", "-u", "main"}},
                        "git push", "",
                        "feat's upstream is main, a branch in this repository rather than on a remote, so a push has "
                        "nowhere to send it. to publish feat under its own name, run git push -u origin feat."},
        DestinationCase{"gone_upstream",
                        {{"switch", "-q", "-c", "feat"}, {"commit", "f.txt"}, {"push", "-q", "-u", "fork", "feat"},
                         {"@fork", "update-ref", "-d", "refs/heads/feat"}, {"fetch", "-q", "--prune", "fork"},
                         {"commit", "g.txt"}},
                        "git push fork feat", "fork:refs/heads/feat", ""},
        DestinationCase{"review_mapping",
                        {{"commit", "c.txt"}, {"config", "remote.origin.push", "refs/heads/main:refs/for/main"}},
                        "git push origin main", "origin:refs/for/main", ""},
        DestinationCase{"mapping_to_another_branch",
                        {{"push", "-q", "origin", "main:other"}, {"commit", "c.txt"},
                         {"config", "remote.origin.push", "refs/heads/main:refs/heads/other"}},
                        "git push origin main", "origin:refs/heads/other", ""},
        DestinationCase{"mapping_without_this_branch",
                        {{"switch", "-q", "-c", "feat", "--no-track", "main"}, {"commit", "f.txt"},
                         {"push", "-q", "-u", "origin", "feat"}, {"commit", "g.txt"},
                         {"config", "remote.origin.push", "refs/heads/main:refs/heads/main"}},
                        "git push", "", "origin's push setting (remote.origin.push) doesn't include feat"},
        DestinationCase{"nothing", {{"commit", "c.txt"}, {"config", "push.default", "nothing"}}, "git push", "",
                        "push.default is nothing"},
        DestinationCase{"upstream_mode_elsewhere",
                        {{"commit", "c.txt"}, {"config", "push.default", "upstream"},
                         {"config", "branch.main.pushRemote", "fork"}},
                        "git push", "", "main pushes to fork, but its upstream origin/main is on another remote"},
        DestinationCase{"current_mode_same_name",
                        {{"switch", "-q", "-c", "feat", "origin/main"}, {"commit", "f.txt"},
                         {"config", "push.default", "current"}},
                        "git push origin feat", "origin:refs/heads/feat", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A gone upstream is pushed to where it was, and stays the upstream.
TEST_F(PushDestination, GoneUpstreamSaysSoAndKeepsTheConfiguration) {
  git(work_, {"switch", "-q", "-c", "feat"});
  commit_file(work_, "f.txt", "f\n");
  git(work_, {"push", "-q", "-u", "fork", "feat"});
  // Deletes the branch inside the bare repository, as if someone had removed it. The pruning fetch
  // then drops fork/feat from work, but the branch's upstream setting remains, so it points at a
  // ref that no longer exists.
  git(fork_, {"update-ref", "-d", "refs/heads/feat"});
  git(work_, {"fetch", "-q", "--prune", "fork"});
  CommandResult r = push();
  ASSERT_TRUE(r.success) << r.raw_stderr.value_or("");
  // This phrase sets a vanished upstream apart from a branch that never had one, which reads "no
  // upstream yet". The hadUpstream field is false in both cases, so it can't tell them apart.
  EXPECT_EQ(r.data["before"], "the remote branch is gone");
  EXPECT_EQ(r.data["hadUpstream"], false);
  EXPECT_EQ(r.data["remote"], "fork/feat");
  EXPECT_EQ(git(work_, {"config", "branch.feat.remote"}), "fork");
  EXPECT_EQ(try_git(remote_, {"rev-parse", "--verify", "-q", "refs/heads/feat"}).status, 1);
}

// A first push goes to remote.pushDefault and makes it the upstream.
TEST_F(PushDestination, FirstPushGoesToThePushDefault) {
  git(work_, {"config", "remote.pushDefault", "fork"});
  git(work_, {"switch", "-q", "-c", "feat"});
  commit_file(work_, "f.txt", "f\n");
  CommandResult r = push();
  ASSERT_TRUE(r.success) << r.raw_stderr.value_or("");
  EXPECT_EQ(r.command, "git push --set-upstream fork feat");
  EXPECT_EQ(r.data["remote"], "fork");
  EXPECT_EQ(upstream_of(work_), "fork/feat");
  EXPECT_EQ(git(fork_, {"rev-parse", "refs/heads/feat"}), head(work_));
  EXPECT_EQ(try_git(remote_, {"rev-parse", "--verify", "-q", "refs/heads/feat"}).status, 1);
}

// With pushRemote=fork, the refused push and the force push name fork's
// branch, and the lease holds fork's branch to its remote-tracking value: a
// teammate's push to fork after the fetch is not overwritten.
TEST_F(PushDestination, ForcePushToThePushRemoteLeasesItsBranch) {
  git(work_, {"switch", "-q", "-c", "feat"});
  commit_file(work_, "f.txt", "f\n");
  git(work_, {"push", "-q", "-u", "origin", "feat"});
  git(work_, {"config", "branch.feat.pushRemote", "fork"});
  // The push names fork, so the branch exists there and work records fork/feat, the value the
  // later lease depends on. The upstream remains origin/feat; origin's tip is kept next to prove
  // that neither push touches it.
  git(work_, {"push", "-q", "fork", "feat"});
  std::string origin_feat = remote_tip("feat");
  git(work_, {"reset", "-q", "--hard", "HEAD~1"});
  commit_file(work_, "g.txt", "g\n");

  CommandResult refused = push();
  EXPECT_TRUE(refused.non_fast_forward);
  EXPECT_EQ(refused.command, "git push fork feat");
  EXPECT_EQ(refused.data["remote"], "fork/feat");
  EXPECT_EQ(refused.data["rewound"], true);

  // The teammate's commit lands on fork after the last fetch.
  fs::path mate2 = root() / "mate2";
  // This clone is made from fork, so its own origin is fork and the push below lands there, not on
  // the remote that work calls origin.
  ASSERT_EQ(testing_support::run_program({"git", "clone", "-q", "-b", "feat", fork_.string(), mate2.string()}).status, 0);
  commit_file(mate2, "t.txt", "t\n");
  git(mate2, {"push", "-q", "origin", "feat"});
  CommandResult stale = force_push();
  EXPECT_FALSE(stale.success);
  EXPECT_EQ(stale.command, "git push --force-with-lease fork feat");
  EXPECT_NE(stale.raw_stderr.value_or("").find("someone pushed to fork/feat since you last looked"), std::string::npos)
      << stale.raw_stderr.value_or("");
  EXPECT_EQ(git(fork_, {"rev-parse", "refs/heads/feat"}), head(mate2));

  // Now fork/feat in work matches the teammate's commit, so the lease holds and the force push
  // replaces that commit. Its hash is what the before field must show.
  git(work_, {"fetch", "-q", "fork"});
  CommandResult forced = force_push();
  ASSERT_TRUE(forced.success) << forced.raw_stderr.value_or("");
  EXPECT_EQ(forced.data, (nlohmann::json{{"after", head(work_).substr(0, 7)}, {"before", head(mate2).substr(0, 7)},
                                         {"branch", "feat"}, {"remote", "fork/feat"}}));
  EXPECT_EQ(git(fork_, {"rev-parse", "refs/heads/feat"}), head(work_));
  EXPECT_EQ(remote_tip("feat"), origin_feat);
}

// A remote whose name holds "/" is found by its configured name.
TEST_F(RemoteSync, RemoteNamedWithASlashGetsTheForcePushOffer) {
  // Renaming also moves the tracking refs and main's upstream to the new name. Cutting team/a/main
  // at the first slash would give a remote team with a branch a/main, and neither exists.
  git(work_, {"remote", "rename", "origin", "team/a"});
  git(work_, {"reset", "-q", "--hard", "HEAD~1"});
  commit_file(work_, "c.txt", "c\n");
  CommandResult r = push();
  EXPECT_TRUE(r.non_fast_forward);
  EXPECT_EQ(r.command, "git push team/a main");
  EXPECT_EQ(r.data["remote"], "team/a/main");
  EXPECT_EQ(r.data["rewound"], true);
}

// A pull brings a colleague's commit and is undone by a hard reset; the push
// is then refused as rewound, and the refusal names the colleague's commit
// as one a force push would take off the remote.
TEST_F(RemoteSync, RewoundRefusalListsTheCommitsTheRemoteWouldLose) {
  // Set before the commit is made, so that its author differs from the one work uses and the list
  // is shown to take the name from the commit.
  git(mate_, {"config", "user.name", "Mia Mate"});
  mate_pushes("m.txt", "m\n");
  std::string before_pull = head(work_);
  ASSERT_TRUE(pull().success);
  // The pull has moved origin/main to the colleague's commit, and this takes only HEAD back. Work
  // therefore knows of a commit on the remote that its branch lacks, unlike a push that is merely
  // behind unseen work.
  git(work_, {"reset", "-q", "--hard", before_pull});
  commit_file(work_, "w.txt", "w\n");
  CommandResult r = push();
  EXPECT_TRUE(r.non_fast_forward);
  EXPECT_EQ(r.data["rewound"], true);
  EXPECT_EQ(r.data["remoteOnly"], (nlohmann::json{{{"author", "Mia Mate"}, {"hash", head(mate_)},
                                                   {"subject", git(mate_, {"log", "-1", "--format=%s"})}}}));
}

// Without a remote of the name the push or pull goes to, the answer says so
// and how to add one; nothing is blamed on the network.
TEST_F(RemoteSync, MissingRemoteIsNamedNotBlamedOnTheNetwork) {
  // Removing the remote also removes main's upstream setting and the origin/ refs. The name origin
  // in the answers is thus the fallback for a branch without any configured remote.
  git(work_, {"remote", "remove", "origin"});
  commit_file(work_, "c.txt", "c\n");
  const std::string says = "this repository has no remote named origin. add one with git remote add origin <url>, then try again.";
  // The three commands run in the order written, before the loop body starts. None of them may set
  // a flag, since the cause is in the local configuration; the full text is then compared for
  // every answer except one shown as the force push to origin main.
  for (CommandResult r : {push(), pull(), force_push()}) {
    EXPECT_FALSE(r.success) << r.command;
    EXPECT_FALSE(r.network_error || r.auth_error || r.non_fast_forward) << r.command;
    if (r.command != "git push --force-with-lease origin main") EXPECT_EQ(r.raw_stderr, says) << r.command;
  }
  // The branch now has a push remote that was never added, and the message must name fork, the
  // place this push would go, instead of origin.
  git(work_, {"config", "branch.main.pushRemote", "fork"});
  CommandResult r = push();
  EXPECT_EQ(r.raw_stderr, "this repository has no remote named fork. add one with git remote add fork <url>, then try again.");
  EXPECT_FALSE(r.network_error);
}

// A branch without an upstream and a directory that doesn't exist both give nullopt, so a caller
// can't tell the two apart from the result.
TEST_F(RemoteSync, UpstreamRefNamesTheTrackedBranchOrNothing) {
  EXPECT_EQ(git::commands::upstream_ref(work_.string()), "origin/main");
  git(work_, {"switch", "-q", "-c", "lonely"});
  EXPECT_EQ(git::commands::upstream_ref(work_.string()), std::nullopt);
  EXPECT_EQ(git::commands::upstream_ref((root() / "missing").string()), std::nullopt);
}

// The whole text has to be a decimal number, with at most one leading plus and a trailing newline
// allowed. 4294967295 is the largest value 32 unsigned bits hold; one more gives 0 instead of
// wrapping or being capped. "3 commits" gives 0 as well, not the 3 it starts with.
TEST(ReadCount, DigitsOrZero) {
  using git::commands::read_count_or_zero;
  EXPECT_EQ(read_count_or_zero("3\n"), 3u);
  EXPECT_EQ(read_count_or_zero("+12"), 12u);
  EXPECT_EQ(read_count_or_zero("4294967295"), 4294967295u);
  for (const char* bad : {"", "\n", "4294967296", "-1", "++1", "3 commits", "0x10"})
    EXPECT_EQ(read_count_or_zero(bad), 0u) << bad;
}

}  // namespace
