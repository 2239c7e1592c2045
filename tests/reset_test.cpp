// Reset and its preflight, the two resets of the undo and the HEAD reading,
// against real repositories.

#include <gtest/gtest.h>

#include "git/commands/reset.h"
#include "ipc/answer.h"
#include "support/git_sandbox.h"

namespace {

namespace fs = std::filesystem;
using git::commands::CommandResult;
using git::commands::ResetPreflight;
using testing_support::GitSandbox;

// Each test builds a throwaway repository, calls one of the synchronous git commands on it and
// compares the answer with what git itself then reports. Failure comes at two levels: an answer
// without a value carries an error text, while a CommandResult with success false is a refusal
// delivered as a normal value. The helpers preflight and reset unwrap the first level, so tests
// that expect an error text call the commands directly. Most histories come from four_commits,
// whose hashes serve as targets and as the expected HEAD. Resets change the repository, so the
// table tests that run them make a fresh one per case.
class Reset : public GitSandbox {
 protected:
  // main: base, one, two, three. Returns the hashes in that order.
  std::vector<std::string> four_commits(const fs::path& repo) {
    std::vector<std::string> hashes;
    hashes.push_back(commit_file(repo, "base.txt", "base\n", "base"));
    // Each commit adds a file of its own, so a status after a reset names exactly the commits left
    // behind. With the hashes in order, index 3 is the tip, and a reset to index 1 leaves "two"
    // and "three" behind.
    for (const char* name : {"one", "two", "three"})
      hashes.push_back(commit_file(repo, std::string(name) + ".txt", std::string(name) + "\n", name));
    return hashes;
  }

  std::string head(const fs::path& repo) { return git(repo, {"rev-parse", "HEAD"}); }

  // Unwraps the answer for tests that expect one. An error fails the test but doesn't stop it: a
  // function that returns a value can't use ASSERT, so the caller goes on with a default
  // ResetPreflight.
  ResetPreflight preflight(const fs::path& repo, const std::string& target) {
    auto answer = git::commands::reset_preflight_sync(repo.string(), target);
    // The streamed text is evaluated only when the check fails, so error() isn't called on an
    // answer that holds a value.
    EXPECT_TRUE(answer) << answer.error();
    return answer ? *answer : ResetPreflight{};
  }

  // Sends no expected branch, HEAD or change state, so the checks on confirmed facts don't come
  // into play. A refusal still passes the check in here, because it arrives as a value; the caller
  // has to look at success.
  CommandResult reset(const fs::path& repo, const std::string& target, const std::string& mode) {
    auto answer = git::commands::reset_to_commit_sync(repo.string(), target, mode);
    EXPECT_TRUE(answer) << answer.error();
    return answer ? *answer : CommandResult{};
  }
};

// The commits counted are those between the target and HEAD, and the pushed ones are the part of
// them the upstream already has.
TEST_F(Reset, PreflightCountsTheCommitsThatLeaveAndWhatIsPushed) {
  fs::path remote = make_bare();
  fs::path repo = make_repo();
  auto hashes = four_commits(repo);
  // A remote alone isn't an upstream: until the branch is linked to one, the pushed count stays 0.
  git(repo, {"remote", "add", "origin", remote.string()});

  // No upstream: three commits, none pushed.
  ResetPreflight local = preflight(repo, hashes[0]);
  EXPECT_EQ(local.current_branch, "main");
  EXPECT_EQ(local.target, hashes[0]);
  EXPECT_EQ(local.commits, 3u);
  EXPECT_EQ(local.already_pushed_count, 0u);
  EXPECT_FALSE(local.has_uncommitted_changes);

  // The upstream has two of the three.
  git(repo, {"push", "-u", "origin", hashes[2] + ":refs/heads/main"});
  // The push names a bare hash as its source, not a local branch, so its -u has no branch to link.
  // The upstream must be set here, or the count would stay 0.
  git(repo, {"branch", "--set-upstream-to", "origin/main"});
  ResetPreflight pushed = preflight(repo, hashes[0]);
  EXPECT_EQ(pushed.commits, 3u);
  // The upstream ends at "two". Of the three commits leaving, "one" and "two" are there and
  // "three" is not, which makes 2.
  EXPECT_EQ(pushed.already_pushed_count, 2u);

  // HEAD itself: nothing moves.
  ResetPreflight here = preflight(repo, head(repo));
  EXPECT_EQ(here.commits, 0u);
  EXPECT_EQ(here.already_pushed_count, 0u);

  write_file(repo / "untracked.txt", "u\n");
  // An untracked file is enough to count as an uncommitted change.
  EXPECT_TRUE(preflight(repo, hashes[0]).has_uncommitted_changes);
  // This preflight was taken before untracked.txt was written, so a clean working tree gets a
  // stamp too. The wire text below says false for uncommitted changes for the same reason.
  EXPECT_EQ(here.changes_stamp.size(), 64u);
  // Compared as one whole string, so renaming, reordering or adding a field breaks this check.
  EXPECT_EQ(ipc::to_wire(here), R"({"current_branch":"main","target":")" + head(repo) +
                                    R"(","commits":0,"already_pushed_count":0,"has_uncommitted_changes":false,"head":")" +
                                    head(repo) + R"(","changes_stamp":")" + here.changes_stamp +
                                    R"(","staged_after_soft":false,"changed_after_mixed":false})");
}

TEST_F(Reset, ATargetGitCannotResolveIsRejectedWithGitsWordsAndNothingMoves) {
  fs::path repo = make_repo();
  four_commits(repo);
  std::string before = head(repo);
  auto pre = git::commands::reset_preflight_sync(repo.string(), "nosuchcommit");
  // Must stop the test here: reading error() from an answer that holds a value is undefined
  // behaviour.
  ASSERT_FALSE(pre);
  EXPECT_NE(pre.error().find("nosuchcommit"), std::string::npos) << pre.error();
  auto answer = git::commands::reset_to_commit_sync(repo.string(), "nosuchcommit", "hard");
  ASSERT_FALSE(answer);
  EXPECT_NE(answer.error().find("nosuchcommit"), std::string::npos) << answer.error();
  EXPECT_EQ(head(repo), before);
}

// The target is "one", so two.txt and three.txt are what each mode has to place: soft leaves them
// staged, mixed leaves them as untracked files, and hard removes them. Porcelain sorts by path,
// which puts three.txt first.
TEST_F(Reset, EachModeLeavesTheChangesWhereItSays) {
  struct Case {
    const char* mode;
    const char* status;  // porcelain of the working tree afterwards
    int staged;
    // Untracked files count as changed, which is why mixed expects 2 although no tracked file
    // differs.
    int changed;
  };
  for (const Case& c : {Case{"soft", "A  three.txt\nA  two.txt", 2, 0}, Case{"mixed", "?? three.txt\n?? two.txt", 0, 2},
                        Case{"hard", "", 0, 0}}) {
    SCOPED_TRACE(c.mode);
    fs::path repo = make_repo(std::string("repo-") + c.mode);
    auto hashes = four_commits(repo);
    CommandResult result = reset(repo, hashes[1], c.mode);
    EXPECT_TRUE(result.success) << result.raw_stderr.value_or("");
    EXPECT_EQ(result.command, std::string("git reset --") + c.mode + " " + hashes[1]);
    // The hashes before and after are cut to 7 characters, while the target is given back in full,
    // as it was passed. The order of the keys doesn't matter in this comparison.
    EXPECT_EQ(result.data, (nlohmann::json{{"after", hashes[1].substr(0, 7)},
                                           {"before", hashes[3].substr(0, 7)},
                                           {"branch", "main"},
                                           {"changed", c.changed},
                                           {"commits", 2},
                                           {"mode", c.mode},
                                           {"staged", c.staged},
                                           {"target", hashes[1]}}));
    EXPECT_EQ(head(repo), hashes[1]);
    EXPECT_EQ(git(repo, {"status", "--porcelain"}), c.status);
  }
}

TEST_F(Reset, AHardResetThrowsUncommittedChangesAway) {
  fs::path repo = make_repo();
  auto hashes = four_commits(repo);
  // base.txt is the same in both commits, so moving HEAD alone wouldn't restore it; only
  // overwriting the working tree does.
  write_file(repo / "base.txt", "edited\n");
  CommandResult result = reset(repo, hashes[2], "hard");
  EXPECT_TRUE(result.success);
  EXPECT_EQ(read_file(repo / "base.txt"), "base\n");
}

TEST_F(Reset, AnyOtherModeIsRefusedBeforeGitRuns) {
  // A path that is no repository at all: any git run would fail differently.
  for (const char* mode : {"Soft", "HARD", " mixed", "mixed ", "", "keep", "merge"}) {
    SCOPED_TRACE(mode);
    CommandResult result = reset(root() / "nowhere", "abc", mode);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.raw_stderr, "unknown reset mode");
    EXPECT_EQ(result.command, "git reset");
    EXPECT_EQ(result.data, nlohmann::json::object());
  }
}

// Git would read such a target as one of its own options instead of a commit. The preflight
// refuses with an error text, the three resets with an unsuccessful result.
TEST_F(Reset, ATargetThatLooksLikeAnOptionIsRefusedEverywhere) {
  fs::path repo = make_repo();
  four_commits(repo);
  std::string before = head(repo);
  auto pre = git::commands::reset_preflight_sync(repo.string(), "--all");
  ASSERT_FALSE(pre);
  EXPECT_EQ(pre.error(), "a commit name can't start with \"-\": --all");
  using Worker = std::expected<CommandResult, std::string> (*)(std::string, std::string);
  // Fixes the mode to hard so that this command has the same two parameters as the other two. It
  // is declared as Worker, not auto, because the braced list in the loop needs one common type.
  Worker reset_hard = [](std::string r, std::string t) { return git::commands::reset_to_commit_sync(r, t, "hard"); };
  for (Worker worker : {reset_hard, &git::commands::hard_reset_to_sync, &git::commands::uncommit_to_sync}) {
    auto answer = worker(repo.string(), "-q");
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_FALSE(answer->success);
    EXPECT_EQ(answer->raw_stderr, "a commit name can't start with \"-\": -q");
  }
  EXPECT_EQ(head(repo), before);
}

// The undo gets no confirmed facts to compare with, so it demands a clean working tree. That is
// stricter than a plain hard reset, which runs over edits when no facts are sent.
TEST_F(Reset, HardResetForUndoRefusesAnyUncommittedChangeEvenUntracked) {
  fs::path repo = make_repo();
  auto hashes = four_commits(repo);
  write_file(repo / "untracked.txt", "u\n");
  std::string target = hashes[1].substr(0, 7);
  auto answer = git::commands::hard_reset_to_sync(repo.string(), target);
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_FALSE(answer->success);
  EXPECT_EQ(answer->raw_stderr, "you have uncommitted changes - commit or stash them first, then undo.");
  EXPECT_EQ(answer->command, "");  // nothing ran
  EXPECT_EQ(answer->data, nlohmann::json::object());
  EXPECT_EQ(head(repo), hashes[3]);

  // With the only change gone the same call succeeds, which shows that the file was what stopped
  // it.
  fs::remove(repo / "untracked.txt");
  answer = git::commands::hard_reset_to_sync(repo.string(), target);
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_TRUE(answer->success);
  // The undo reports fewer facts than a chosen reset: there is no branch, commit count, mode or
  // target.
  EXPECT_EQ(answer->data, (nlohmann::json{
                              {"after", target}, {"before", hashes[3].substr(0, 7)}, {"changed", 0}, {"staged", 0}}));
  EXPECT_EQ(head(repo), hashes[1]);
  EXPECT_FALSE(fs::exists(repo / "two.txt"));
}

TEST_F(Reset, UncommitKeepsEveryChangeAndStagesTheCommitsLeftBehind) {
  fs::path repo = make_repo();
  auto hashes = four_commits(repo);
  write_file(repo / "base.txt", "edited\n");
  write_file(repo / "one.txt", "staged edit\n");
  git(repo, {"add", "one.txt"});
  auto answer = git::commands::uncommit_to_sync(repo.string(), hashes[2].substr(0, 7));
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_TRUE(answer->success);
  EXPECT_EQ(answer->command, "git reset --soft " + hashes[2].substr(0, 7));
  EXPECT_EQ(head(repo), hashes[2]);
  // The first column is the index and the second the working tree. The edit to base.txt stays
  // unstaged, one.txt stays staged, and three.txt, added by the commit left behind, turns up
  // staged.
  EXPECT_EQ(git(repo, {"status", "--porcelain"}), " M base.txt\nM  one.txt\nA  three.txt");
  // What stays different from the commit gone back to is counted.
  EXPECT_EQ(answer->data["staged"], 2);
  EXPECT_EQ(answer->data["changed"], 1);
}

TEST_F(Reset, UndoResetsReportGitsRefusal) {
  fs::path repo = make_repo();
  four_commits(repo);
  auto answer = git::commands::uncommit_to_sync(repo.string(), "0000000");
  // Unlike reset_to_commit_sync, which answers an unknown commit with an error text, the undo
  // hands git's refusal back as an unsuccessful result with git's message in raw_stderr.
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_FALSE(answer->success);
  EXPECT_FALSE(answer->raw_stderr.value_or("").empty());
  EXPECT_EQ(answer->data, nlohmann::json::object());
}

// The facts a reset was confirmed on are checked again right before git runs:
// when one changed, nothing runs and the answer says which, without a
// command line. A soft or mixed reset leaves uncommitted work alone, so only
// a hard one checks it.
TEST_F(Reset, AResetWhoseConfirmedFactsChangedRunsNothing) {
  // One set of confirmed facts against the state the repository is really in: on main, at commit
  // index 3, with base.txt edited or not. A fact left empty is not checked.
  struct Case {
    const char* name;
    const char* mode;
    std::optional<std::string> branch;
    int head;  // the index of the commit expected at HEAD; -1 sends none
    std::optional<bool> uncommitted;
    bool edit_file;
    const char* says;  // empty when the reset runs
  };
  // The uncommitted flag counts in both directions for hard: edits that have gone since refuse the
  // reset just as new ones do. mixed_with_an_edit sends a flag that no longer holds and still
  // runs, because only hard looks at it.
  const Case cases[] = {
      {"hard_after_an_edit", "hard", "main", 3, false, true, "uncommitted changes that it didn't have"},
      {"hard_after_the_edits_went", "hard", "main", 3, true, false, "your working directory changed since"},
      {"hard_other_branch", "hard", "side", 3, false, false, "the current branch changed"},
      {"mixed_moved_head", "mixed", "main", 2, std::nullopt, false, "main has moved since"},
      {"soft_other_branch", "soft", "side", 3, std::nullopt, false, "it was side, now it's main"},
      {"hard_unchanged", "hard", "main", 3, false, false, ""},
      {"mixed_with_an_edit", "mixed", "main", 3, false, true, ""},
      {"nothing_expected", "hard", std::nullopt, -1, std::nullopt, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path repo = make_repo(std::string("repo-") + c.name);
    auto hashes = four_commits(repo);
    std::optional<std::string> expected_head;
    // Index 3 is the real tip. Index 2 claims that HEAD was at "two", so the reset sees a branch
    // that has moved.
    if (c.head >= 0) expected_head = hashes[c.head];
    if (c.edit_file) write_file(repo / "base.txt", "edited while the dialog was open\n");
    auto answer = git::commands::reset_to_commit_sync(repo.string(), hashes[1], c.mode, c.branch, expected_head,
                                                      c.uncommitted);
    ASSERT_TRUE(answer) << answer.error();
    if (*c.says == '\0') {
      EXPECT_TRUE(answer->success) << answer->raw_stderr.value_or("");
      EXPECT_EQ(head(repo), hashes[1]);
      continue;
    }
    EXPECT_FALSE(answer->success);
    EXPECT_NE(answer->raw_stderr.value_or("").find(c.says), std::string::npos) << answer->raw_stderr.value_or("");
    EXPECT_NE(answer->raw_stderr.value_or("").find("nothing was reset"), std::string::npos);
    EXPECT_EQ(answer->command, "");
    // The stale mark tells this refusal from the others, whose data is an empty object.
    EXPECT_EQ(answer->data, (nlohmann::json{{"stale", true}}));
    EXPECT_EQ(head(repo), hashes[3]);
    if (c.edit_file) {
      EXPECT_EQ(read_file(repo / "base.txt"), "edited while the dialog was open\n");
    }
  }
}

// Dirty when the dialog opened and dirty now is not the same work: a hard
// reset confirmed on the preflight's stamp runs only while the tracked
// changes are those the stamp was taken of. Soft and mixed keep every change,
// so they never look.
TEST_F(Reset, AHardResetRunsOnlyOnTheChangesItWasConfirmedOn) {
  // Every case starts from the same edit to base.txt and stays dirty, so the uncommitted flag is
  // true before and after. Only the stamp can tell the cases apart.
  struct Case {
    const char* name;
    const char* mode;
    const char* file;  // edited after the preflight, or nothing
    const char* content;
    bool refused;
  };
  const Case cases[] = {
      {"another_file_edited", "hard", "one.txt", "edited in an editor\n", true},
      {"same_file_edited_further", "hard", "base.txt", "first edit\nand more\n", true},
      {"same_file_staged", "hard", nullptr, nullptr, true},
      {"untouched", "hard", nullptr, nullptr, false},
      {"mixed_after_an_edit", "mixed", "one.txt", "edited in an editor\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path repo = make_repo(std::string("repo-") + c.name);
    auto hashes = four_commits(repo);
    write_file(repo / "base.txt", "first edit\n");
    ResetPreflight pre = preflight(repo, hashes[1]);
    // The cases depend on this: from a clean start, the flag alone would explain a refusal.
    ASSERT_TRUE(pre.has_uncommitted_changes);
    if (c.file) write_file(repo / c.file, c.content);
    // Staging leaves the bytes of the file as they were, yet the hard reset must be refused: the
    // stamp covers what is staged as well as the content.
    if (std::string(c.name) == "same_file_staged") git(repo, {"add", "base.txt"});
    auto answer = git::commands::reset_to_commit_sync(repo.string(), hashes[1], c.mode, pre.current_branch, pre.head,
                                                      pre.has_uncommitted_changes, pre.changes_stamp);
    ASSERT_TRUE(answer) << answer.error();
    if (!c.refused) {
      EXPECT_TRUE(answer->success) << answer->raw_stderr.value_or("");
      EXPECT_EQ(head(repo), hashes[1]);
      continue;
    }
    EXPECT_FALSE(answer->success);
    EXPECT_EQ(answer->raw_stderr, "your uncommitted changes changed since you confirmed, so nothing was reset. a hard "
                                  "reset would throw the newer work away.");
    EXPECT_EQ(answer->command, "");
    EXPECT_EQ(answer->data, (nlohmann::json{{"stale", true}}));
    EXPECT_EQ(head(repo), hashes[3]);
    // base.txt holds the later text only where the case edited that very file, as in
    // same_file_edited_further; otherwise the first edit must still be there.
    EXPECT_EQ(read_file(repo / "base.txt"), c.file && std::string(c.file) == "base.txt" ? c.content : "first edit\n");
    if (c.file) {
      EXPECT_EQ(read_file(repo / c.file), c.content);
    }
  }
}

// What a soft and a mixed reset would leave, as git then reports it: commits
// that cancel out (a commit and its revert) leave nothing, unless the
// working directory holds changes of its own.
TEST_F(Reset, ThePreflightSaysWhatEachModeWouldLeave) {
  // The expected flags follow from comparing the target with the index for soft, and with the
  // files, untracked ones included, for mixed.
  struct Case {
    const char* name;
    bool cancel_out;    // the commits reset past are a commit and its revert
    const char* extra;  // "untracked", "touched", "staged" or ""
    bool staged_after_soft;
    bool changed_after_mixed;
  };
  // An untracked file counts for mixed only, since a soft reset stages nothing new. A staged edit
  // counts for both: soft leaves it staged, and mixed turns it into an unstaged change.
  const Case cases[] = {
      {"cancelling", true, "", false, false},
      {"cancelling_touched", true, "touched", false, false},
      {"cancelling_untracked", true, "untracked", false, true},
      {"cancelling_staged", true, "staged", true, true},
      {"changing", false, "", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path repo = make_repo(std::string("repo-") + c.name);
    std::string target = commit_file(repo, "base.txt", "base\n", "base");
    commit_file(repo, "one.txt", "one\n", "one");
    // After the revert, the files of HEAD equal those of the target, though two commits lie
    // between them.
    if (c.cancel_out)
      git(repo, {"revert", "--no-edit", "HEAD"});
    else
      commit_file(repo, "two.txt", "two\n", "two");
    std::string extra = c.extra;
    // Only the time stamp moves, not the content, so a comparison that trusted file times would
    // wrongly report a change.
    if (extra == "touched")
      fs::last_write_time(repo / "base.txt", fs::last_write_time(repo / "base.txt") - std::chrono::hours(1));
    if (extra == "untracked") write_file(repo / "notes.txt", "mine\n");
    if (extra == "staged") {
      write_file(repo / "base.txt", "staged edit\n");
      git(repo, {"add", "base.txt"});
    }
    // Has to come before the resets below, which move HEAD to the target and leave nothing to
    // predict.
    ResetPreflight pre = preflight(repo, target);
    EXPECT_EQ(pre.staged_after_soft, c.staged_after_soft);
    EXPECT_EQ(pre.changed_after_mixed, c.changed_after_mixed);

    // The preflight agrees with the counts real resets report afterwards. A
    // soft reset touches neither the index nor the files, so going back
    // softly leaves everything as it was for the mixed one.
    std::string tip = head(repo);
    CommandResult soft = reset(repo, target, "soft");
    ASSERT_TRUE(soft.success) << soft.raw_stderr.value_or("");
    EXPECT_EQ(soft.data["staged"] != 0, c.staged_after_soft);
    // Run through git directly to put HEAD back on the tip. Without it the mixed reset would start
    // at its own target instead of going back over the commits.
    git(repo, {"reset", "-q", "--soft", tip});
    CommandResult mixed = reset(repo, target, "mixed");
    ASSERT_TRUE(mixed.success) << mixed.raw_stderr.value_or("");
    EXPECT_EQ(mixed.data["changed"] != 0, c.changed_after_mixed);
  }
}

// The preflight's status is a read: it leaves a stale index entry as it is,
// so a stage at the same moment never meets index.lock.
TEST_F(Reset, ThePreflightNeverWritesTheIndex) {
  fs::path repo = make_repo();
  auto hashes = four_commits(repo);
  // A real edit, so the preflight has a change to find while it leaves the index alone.
  write_file(repo / "one.txt", "edited\n");
  // An older time with the same content makes the index entry stale, which an ordinary status
  // would refresh by rewriting the index.
  fs::last_write_time(repo / "base.txt", fs::last_write_time(repo / "base.txt") - std::chrono::hours(1));
  fs::path index = repo / ".git" / "index";
  std::string bytes = read_file(index);
  // The time is kept besides the bytes because a rewrite with identical content would show only
  // there.
  auto written = fs::last_write_time(index);
  ResetPreflight pre = preflight(repo, hashes[1]);
  EXPECT_TRUE(pre.has_uncommitted_changes);
  EXPECT_EQ(read_file(index), bytes);
  EXPECT_EQ(fs::last_write_time(index), written);
}

TEST_F(Reset, HeadStateNamesTheBranchAndTheFullHash) {
  fs::path repo = make_repo();
  auto empty = git::commands::head_state_sync(repo.string());
  ASSERT_TRUE(empty) << empty.error();
  EXPECT_EQ(empty->branch, "main");
  // Before the first commit the branch already has a name but there is no hash, which goes over
  // the wire as null, not as an empty string.
  EXPECT_EQ(empty->head, std::nullopt);
  EXPECT_EQ(ipc::to_wire(*empty), R"({"branch":"main","head":null})");

  auto hashes = four_commits(repo);
  auto state = git::commands::head_state_sync(repo.string());
  ASSERT_TRUE(state) << state.error();
  EXPECT_EQ(state->head, hashes[3]);

  git(repo, {"checkout", "--detach", hashes[1]});
  state = git::commands::head_state_sync(repo.string());
  ASSERT_TRUE(state) << state.error();
  // On a detached HEAD the branch field holds the literal word HEAD, so a caller can't take it for
  // a branch name without checking.
  EXPECT_EQ(state->branch, "HEAD");
  EXPECT_EQ(state->head, hashes[1]);
}

}  // namespace
