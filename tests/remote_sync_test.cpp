// Pull, push and force push against a local bare remote and a teammate's
// clone: the facts reported, the first-push upstream, the tracking retry,
// conflicts, and the classified refusals.

#include <gtest/gtest.h>

#include "git/commands/pull.h"
#include "git/commands/push.h"
#include "git/commands/upstream.h"
#include "ipc/answer.h"
#include "support/git_sandbox.h"
#include "support/loopback.h"

namespace {

namespace fs = std::filesystem;
using git::commands::CommandResult;

// "work" tracks "main" on a bare "origin" holding two commits; "mate" is a
// teammate's clone of it.
class RemoteSync : public testing_support::GitSandbox {
 protected:
  // The order matters: the base fixture comes first because the repositories are made inside its
  // sandbox, and the clone comes last so that "mate" starts with both commits and "main" checked
  // out.
  void SetUp() override {
    GitSandbox::SetUp();
    remote_ = make_bare();
    work_ = make_repo("work");
    git(work_, {"remote", "add", "origin", remote_.string()});
    commit_file(work_, "a.txt", "a\n");
    commit_file(work_, "b.txt", "b\n");
    // This gives "main" the upstream that most pulls and pushes here depend on. Tests for an
    // untracked branch take it away again or switch to a new branch.
    git(work_, {"push", "-q", "--set-upstream", "origin", "main"});
    mate_ = root() / "mate";
    // A fatal failure in SetUp keeps the test body from running, so no test works on a half-made
    // clone. The clone is run directly because "mate" isn't a repository yet for the git helper to
    // run in.
    ASSERT_EQ(testing_support::run_program({"git", "clone", "-q", remote_.string(), mate_.string()}).status, 0);
  }

  CommandResult pull() { return settled(git::commands::pull_sync(work_.string())); }
  CommandResult push() { return settled(git::commands::push_sync(work_.string())); }
  CommandResult force_push(std::optional<std::string> expected = std::nullopt) {
    return settled(git::commands::force_push_sync(work_.string(), std::move(expected)));
  }

  // Separates two kinds of failure. An error in the expected fails the test here, while a refusal
  // by git arrives as a CommandResult with success false and is left to the caller to check. The
  // check is an EXPECT because ASSERT can't be used in a function that returns a value; the error
  // text is read only when the check fails.
  static CommandResult settled(const std::expected<CommandResult, std::string>& r) {
    EXPECT_TRUE(r) << r.error();
    return r ? *r : CommandResult{};
  }

  std::string head(const fs::path& repo) { return git(repo, {"rev-parse", "HEAD"}); }
  // The full ref path keeps a tag or another ref with the same short name from being picked
  // instead.
  std::string remote_tip(const std::string& branch) { return git(remote_, {"rev-parse", "refs/heads/" + branch}); }
  // Every ref of the remote with its commit, one per line.
  std::string remote_refs() { return git(remote_, {"for-each-ref", "--format=%(refname) %(objectname)"}); }
  std::string upstream_of(const fs::path& repo) { return git(repo, {"rev-parse", "--abbrev-ref", "@{u}"}); }

  // Moves the remote without telling "work": its origin/main stays where it was until something
  // there fetches. The lease and non-fast-forward tests rest on that gap. HEAD is pushed to the
  // branch of the same name, which is "main" in the clone.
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
  // Nothing moved, so both ends of the range are the same seven-digit hash. JSON objects compare
  // by content, so the order of the keys plays no part here.
  EXPECT_EQ(r.data, (nlohmann::json{{"after", before.substr(0, 7)}, {"before", before.substr(0, 7)}, {"commits", 0},
                                    {"remote", "origin/main"}}));
}

TEST_F(RemoteSync, PullBringsTheTeammatesCommits) {
  std::string before = head(work_);
  mate_pushes("c.txt", "c\n");
  mate_pushes("d.txt", "d\n");
  mate_pushes("e.txt", "e\n");
  CommandResult r = pull();
  ASSERT_TRUE(r.success) << r.raw_stderr.value_or("");
  // "work" has no commits of its own, so the merge is a fast-forward and both clones end on the
  // same commit.
  EXPECT_EQ(head(work_), head(mate_));
  // Comparing the whole string also pins what a JSON comparison would miss: the order of the
  // fields and that an absent raw_stderr is written as null.
  EXPECT_EQ(ipc::to_wire(r),
            R"({"success":true,"auth_error":false,"network_error":false,"conflict":false,"non_fast_forward":false,)"
            R"("raw_stderr":null,"data":{"after":")" + head(mate_).substr(0, 7) + R"(","before":")" +
                before.substr(0, 7) + R"(","commits":3,"remote":"origin/main"},"command":"git pull --no-rebase"})");
}

TEST_F(RemoteSync, PullMergesDivergedWork) {
  mate_pushes("m.txt", "m\n");
  commit_file(work_, "w.txt", "w\n");
  CommandResult r = pull();
  ASSERT_TRUE(r.success) << r.raw_stderr.value_or("");
  // A merge commit exists only because the pull merged; a rebase would have replayed w.txt on top
  // of m.txt and left a count of 0.
  EXPECT_EQ(git(work_, {"rev-list", "--count", "--merges", "HEAD"}), "1");
  // The user's own w.txt commit was in HEAD before the pull, so it isn't counted.
  EXPECT_EQ(r.data["commits"], 2);  // the teammate's commit and the merge
}

// Without an upstream the plain pull can't work, so the pull is run again with the remote and
// branch named. The result then shows the second command and plain "origin" as the remote, and the
// branch is left tracking origin/main.
TEST_F(RemoteSync, PullWithoutTrackingRetriesOriginAndTracksIt) {
  git(work_, {"branch", "--unset-upstream"});
  mate_pushes("c.txt", "c\n");
  CommandResult r = pull();
  ASSERT_TRUE(r.success) << r.raw_stderr.value_or("");
  EXPECT_EQ(r.command, "git pull --no-rebase origin main");
  EXPECT_EQ(r.data["remote"], "origin");
  EXPECT_EQ(r.data["commits"], 1);
  EXPECT_EQ(upstream_of(work_), "origin/main");
  EXPECT_EQ(head(work_), head(mate_));
}

// "feature" has neither an upstream nor a counterpart on origin, so the first pull and the retry
// both fail. The result mixes the two: the command comes from the first, the error text from the
// second.
TEST_F(RemoteSync, FailedRetryKeepsTheFirstCommandAndReportsTheRetrysText) {
  git(work_, {"switch", "-q", "-c", "feature"});
  CommandResult r = pull();
  EXPECT_FALSE(r.success);
  EXPECT_EQ(r.command, "git pull --no-rebase");
  ASSERT_TRUE(r.raw_stderr.has_value());
  EXPECT_NE(r.raw_stderr->find("couldn't find remote ref feature"), std::string::npos) << *r.raw_stderr;
  // An empty object, not null, so no pull facts are reported for a failure of this kind.
  EXPECT_EQ(r.data, nlohmann::json::object());
}

// "tracked" picks the route to the conflict, and "target" is the label expected for the other
// side: the upstream when the first pull conflicts, the bare remote name when the retry does.
struct ConflictCase {
  const char* name;
  bool tracked;
  const char* target;
};

class PullConflict : public RemoteSync, public ::testing::WithParamInterface<ConflictCase> {};

TEST_P(PullConflict, LeavesAPausedMergeNamedByTheRemoteLabel) {
  if (!GetParam().tracked) git(work_, {"branch", "--unset-upstream"});
  // Both sides rewrite the single line of a.txt from the same base "a", so git can't merge it by
  // itself.
  mate_pushes("a.txt", "theirs\n");
  commit_file(work_, "a.txt", "ours\n");
  CommandResult r = pull();
  EXPECT_FALSE(r.success);
  EXPECT_TRUE(r.conflict);
  EXPECT_FALSE(r.network_error || r.auth_error || r.non_fast_forward);
  EXPECT_EQ(r.data, (nlohmann::json{{"branch", "main"}, {"files", {"a.txt"}}, {"target", GetParam().target}}));
  // MERGE_HEAD exists only while a merge is unfinished, so status 0 proves that the pull left the
  // merge open and didn't abort it.
  EXPECT_EQ(try_git(work_, {"rev-parse", "-q", "--verify", "MERGE_HEAD"}).status, 0);
}

INSTANTIATE_TEST_SUITE_P(Upstream, PullConflict,
                         ::testing::Values(ConflictCase{"tracked", true, "origin/main"},
                                           ConflictCase{"untracked", false, "origin"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteSync, FirstPushSetsTheUpstream) {
  git(work_, {"switch", "-q", "-c", "feature"});
  commit_file(work_, "f1.txt", "1\n");
  commit_file(work_, "f2.txt", "2\n");
  CommandResult r = push();
  ASSERT_TRUE(r.success) << r.raw_stderr.value_or("");
  EXPECT_EQ(r.command, "git push --set-upstream origin feature");
  // "feature" holds four commits, but a.txt and b.txt reached origin with "main", so 2 are
  // counted. With no old tip to show, "before" carries a phrase in place of a hash.
  EXPECT_EQ(r.data, (nlohmann::json{{"after", head(work_).substr(0, 7)}, {"before", "no upstream yet"}, {"commits", 2},
                                    {"hadUpstream", false}, {"remote", "origin"}}));
  EXPECT_EQ(upstream_of(work_), "origin/feature");
  EXPECT_EQ(remote_tip("feature"), head(work_));
}

TEST_F(RemoteSync, PushToTheUpstreamReportsItsOldTip) {
  // Read before the push, because afterwards the remote's ref has already moved. It is the commit
  // of b.txt, not the local HEAD, that must appear as "before".
  std::string old_tip = remote_tip("main");
  commit_file(work_, "c.txt", "c\n");
  commit_file(work_, "d.txt", "d\n");
  CommandResult r = push();
  ASSERT_TRUE(r.success) << r.raw_stderr.value_or("");
  EXPECT_EQ(r.command, "git push origin main");
  EXPECT_EQ(r.data, (nlohmann::json{{"after", head(work_).substr(0, 7)}, {"before", old_tip.substr(0, 7)},
                                    {"commits", 2}, {"hadUpstream", true}, {"remote", "origin/main"}}));
  EXPECT_EQ(remote_tip("main"), head(work_));
}

TEST_F(RemoteSync, PushWithNothingToSendSucceedsWithNoCommits) {
  // Git exits with 0 when everything is up to date, so an empty push is a success and not a
  // refusal.
  CommandResult r = push();
  EXPECT_TRUE(r.success) << r.raw_stderr.value_or("");
  EXPECT_EQ(r.data["commits"], 0);
}

// Local history is a, b, w and the remote's is a, b, m. The user dropped nothing that was pushed,
// so "rewound" is false, unlike in the test after this one, where the same refusal follows a
// reset.
TEST_F(RemoteSync, PushBehindATeammateIsRefusedAndNotRewound) {
  mate_pushes("m.txt", "m\n");
  commit_file(work_, "w.txt", "w\n");
  CommandResult r = push();
  EXPECT_FALSE(r.success);
  EXPECT_TRUE(r.non_fast_forward);
  EXPECT_EQ(r.data, (nlohmann::json{{"remote", "origin/main"}, {"rewound", false}}));
  // The remote still ends on the teammate's commit, so the refusal was not followed by an
  // overwrite.
  EXPECT_EQ(remote_tip("main"), head(mate_));
}

TEST_F(RemoteSync, PushAfterResettingBackIsRewoundAndTheForcePushWins) {
  std::string pushed = head(work_);
  // The remote keeps a, b while the local branch becomes a, then a, c. The pushed commit b is no
  // longer in local history, which is what "rewound" reports.
  git(work_, {"reset", "-q", "--hard", "HEAD~1"});
  commit_file(work_, "c.txt", "c\n");
  CommandResult refused = push();
  EXPECT_TRUE(refused.non_fast_forward);
  EXPECT_EQ(refused.data, (nlohmann::json{{"remote", "origin/main"}, {"rewound", true}}));

  // The lease holds because origin/main and the remote's own "main" both still stand on b. The
  // facts carry no "commits" count, in contrast to an ordinary push.
  CommandResult forced = force_push();
  ASSERT_TRUE(forced.success) << forced.raw_stderr.value_or("");
  EXPECT_EQ(forced.command, "git push --force-with-lease origin main");
  EXPECT_EQ(forced.data, (nlohmann::json{{"after", head(work_).substr(0, 7)}, {"before", pushed.substr(0, 7)},
                                         {"remote", "origin/main"}}));
  EXPECT_EQ(remote_tip("main"), head(work_));
}

// "work" never fetched m.txt, so its origin/main stands on b while the remote is at m. The lease
// compares the two, finds them different and git answers "stale info".
TEST_F(RemoteSync, ForcePushOverUnseenWorkIsRefusedWithGitsText) {
  mate_pushes("m.txt", "m\n");
  git(work_, {"reset", "-q", "--hard", "HEAD~1"});
  CommandResult r = force_push();
  EXPECT_FALSE(r.success);
  // A broken lease is kept apart from the ordinary non-fast-forward refusal, and git's own text is
  // what explains it.
  EXPECT_FALSE(r.non_fast_forward);
  ASSERT_TRUE(r.raw_stderr.has_value());
  EXPECT_NE(r.raw_stderr->find("stale info"), std::string::npos) << *r.raw_stderr;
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
  // Moves origin/main up to the teammate's commit. Without this fetch a lease on "main" would fail
  // by itself and hide a force push that wrongly included "main"; after it, only naming the branch
  // protects "main".
  git(work_, {"fetch", "-q"});
  git(work_, {"reset", "-q", "--hard", "HEAD~1"});
  // "feat" now has g.txt where the remote has f.txt, so a plain push is refused and the force push
  // has something to replace.
  commit_file(work_, "g.txt", "g\n");

  CommandResult refused = push();
  EXPECT_TRUE(refused.non_fast_forward);
  EXPECT_EQ(refused.command, "git push origin feat");
  EXPECT_EQ(refused.data, (nlohmann::json{{"remote", "origin/feat"}, {"rewound", true}}));

  CommandResult forced = force_push();
  ASSERT_TRUE(forced.success) << forced.raw_stderr.value_or("");
  EXPECT_EQ(forced.command, "git push --force-with-lease origin feat");
  EXPECT_EQ(remote_tip("feat"), head(work_));
  // The local "main" is still one commit behind, so a push that took it along would have removed
  // m.txt from the remote.
  EXPECT_EQ(remote_tip("main"), head(mate_));
}

// The window showed origin/feat at one commit; a fetch in a terminal then
// brought a teammate's push. The force push leased on what the window showed
// is refused and the teammate's commit stays.
TEST_F(RemoteSync, ForcePushLeasedOnTheShownCommitRefusesWhenTheRemoteMovedSince) {
  std::string shown = remote_tip("main");
  mate_pushes("m.txt", "m\n");
  // After this fetch origin/main equals the remote's tip, so a lease taken from the tracking ref
  // would pass and drop m.txt. Only the explicitly expected commit can still tell that the remote
  // moved.
  git(work_, {"fetch", "-q"});
  git(work_, {"reset", "-q", "--hard", "HEAD~1"});

  CommandResult r = force_push(shown);
  EXPECT_FALSE(r.success);
  // The command shown leaves out the expected hash, although the lease used it.
  EXPECT_EQ(r.command, "git push --force-with-lease origin main");
  ASSERT_TRUE(r.raw_stderr.has_value());
  EXPECT_NE(r.raw_stderr->find("stale info"), std::string::npos) << *r.raw_stderr;
  EXPECT_EQ(remote_tip("main"), head(mate_));

  // The same push goes through once the expected commit is the remote's present tip, so it was the
  // outdated hash that caused the refusal.
  CommandResult now = force_push(remote_tip("main"));
  ASSERT_TRUE(now.success) << now.raw_stderr.value_or("");
  EXPECT_EQ(now.data["before"], head(mate_).substr(0, 7));
  EXPECT_EQ(remote_tip("main"), head(work_));
}

TEST_F(RemoteSync, ForcePushRefusesWhatItCannotLeaseAndChangesNothing) {
  // Puts the branch one commit behind the remote, so a force push that slipped through would
  // change the remote's refs and be noticed.
  git(work_, {"reset", "-q", "--hard", "HEAD~1"});
  std::string refs = remote_refs();
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> setup;
    std::optional<std::string> expected;
    const char* text;
  };
  // The cases share one repository and their setups add up, so their order matters: the last one
  // runs with the upstream already unset and must still name the detached HEAD as the reason.
  // "main" would resolve to a commit in git, yet is refused because it isn't a full hash.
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
    EXPECT_EQ(remote_refs(), refs) << c.name;
  }
}

struct ConfigCase {
  const char* name;
  // Exactly two entries, the setting's name and its value; the test reads them by index.
  std::vector<std::string> key_and_value;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

class PushConfig : public RemoteSync, public ::testing::WithParamInterface<ConfigCase> {};

// A second branch and an annotated tag wait to be sent; whatever the
// configuration says, push and force push send the current branch alone, to
// its upstream.
TEST_P(PushConfig, PushAndForcePushMoveOnlyTheUpstreamBranch) {
  git(work_, {"config", GetParam().key_and_value[0], GetParam().key_and_value[1]});
  // Creates "other" on the remote at the present tip of "main", before either local branch gains a
  // commit.
  git(work_, {"push", "-q", "origin", "main:other"});
  git(work_, {"branch", "other"});
  git(work_, {"branch", "-q", "--set-upstream-to", "origin/other", "other"});
  git(work_, {"switch", "-q", "other"});
  // Leaves "other" one commit ahead of its upstream, so a push of all branches would visibly move
  // it.
  commit_file(work_, "o.txt", "o\n");
  git(work_, {"switch", "-q", "main"});
  commit_file(work_, "c.txt", "c\n");
  // The tag has to be annotated and sit on a commit about to be pushed, since push.followTags
  // sends just such tags.
  git(work_, {"tag", "-a", "-m", "v1", "v1"});
  std::string other = remote_tip("other");

  CommandResult pushed = push();
  ASSERT_TRUE(pushed.success) << pushed.raw_stderr.value_or("");
  EXPECT_EQ(pushed.command, "git push origin main");
  EXPECT_EQ(remote_tip("main"), head(work_));

  // Takes "main" back behind what was just pushed, so the next push needs force.
  git(work_, {"reset", "-q", "--hard", "HEAD~1"});
  CommandResult forced = force_push();
  ASSERT_TRUE(forced.success) << forced.raw_stderr.value_or("");
  EXPECT_EQ(remote_tip("main"), head(work_));
  EXPECT_EQ(remote_tip("other"), other);
  EXPECT_EQ(remote_refs().find("refs/tags/"), std::string::npos) << remote_refs();
  // The complete list also rules out a stray new branch, which the checks on the two known tips
  // would not notice.
  EXPECT_EQ(git(remote_, {"for-each-ref", "--format=%(refname)"}), "refs/heads/main\nrefs/heads/other");
}

// The last case is the subtle one: git looks up a branch given without a destination in
// remote.origin.push, so a bare "main" would land on "other". The push must therefore fix its
// destination itself.
INSTANTIATE_TEST_SUITE_P(
    Settings, PushConfig,
    ::testing::Values(ConfigCase{"matching", {"push.default", "matching"}},
                      ConfigCase{"followTags", {"push.followTags", "true"}},
                      ConfigCase{"pushRefspec", {"remote.origin.push", "refs/heads/*:refs/heads/*"}},
                      ConfigCase{"pushRefspecElsewhere", {"remote.origin.push", "refs/heads/main:refs/heads/other"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A branch whose upstream has another name is pushed to that name, and the
// shown line says so.
TEST_F(RemoteSync, PushToAnUpstreamOfAnotherNameShowsBothNames) {
  git(work_, {"switch", "-q", "-c", "work", "--track", "origin/main"});
  commit_file(work_, "w.txt", "w\n");
  CommandResult r = push();
  ASSERT_TRUE(r.success) << r.raw_stderr.value_or("");
  EXPECT_EQ(r.command, "git push origin work:main");
  EXPECT_EQ(remote_tip("main"), head(work_));
  // Status 1 is the quiet answer for a ref that doesn't exist, so no branch was created under the
  // local name.
  EXPECT_EQ(try_git(remote_, {"rev-parse", "--verify", "-q", "refs/heads/work"}).status, 1);
}

// An http remote that refuses the connection reads as unreachable, for every
// remote command.
TEST_F(RemoteSync, RefusedHttpConnectionIsANetworkFailure) {
  git(work_, {"remote", "set-url", "origin",
              "http://127.0.0.1:" + std::to_string(testing_support::closed_loopback_port()) + "/r.git"});
  using Run = std::expected<CommandResult, std::string> (*)(std::string);
  // A function pointer carries no default arguments, so this lambda drops the optional lease to
  // fit the common signature.
  Run force = [](std::string repo) { return git::commands::force_push_sync(std::move(repo)); };
  for (Run run : {Run{&git::commands::pull_sync}, Run{&git::commands::push_sync}, force}) {
    // The present HEAD hash as content differs in each round, so the file changes and there is
    // something to commit each time.
    commit_file(work_, "n.txt", head(work_));  // something to send
    CommandResult r = settled(run(work_.string()));
    EXPECT_FALSE(r.success);
    EXPECT_TRUE(r.network_error) << r.command;
    EXPECT_EQ(r.data, (nlohmann::json{{"remote", "origin/main"}}));
    // A network failure is told by its flag alone; git's text is not passed on.
    EXPECT_EQ(r.raw_stderr, std::nullopt);
  }
}

TEST_F(RemoteSync, UpstreamRefNamesTheTrackedBranchOrNothing) {
  EXPECT_EQ(git::commands::upstream_ref(work_.string()), "origin/main");
  // A branch started from a local branch gets no upstream under git's default settings.
  git(work_, {"switch", "-q", "-c", "lonely"});
  EXPECT_EQ(git::commands::upstream_ref(work_.string()), std::nullopt);
  EXPECT_EQ(git::commands::upstream_ref((root() / "missing").string()), std::nullopt);
}

// The limit is 32 bits: 4294967295 is read, and one more gives 0 instead of wrapping round. A
// newline at the end and a single plus sign are accepted, but other stray text voids the whole
// number, so "3 commits" is 0 and not 3.
TEST(ReadCount, DigitsOrZero) {
  using git::commands::read_count_or_zero;
  EXPECT_EQ(read_count_or_zero("3\n"), 3u);
  EXPECT_EQ(read_count_or_zero("+12"), 12u);
  EXPECT_EQ(read_count_or_zero("4294967295"), 4294967295u);
  for (const char* bad : {"", "\n", "4294967296", "-1", "++1", "3 commits", "0x10"})
    EXPECT_EQ(read_count_or_zero(bad), 0u) << bad;
}

}  // namespace
