// Stash commands against real repositories: what is set aside, the facts
// reported, the list and its parsing, and apply, pop and drop of one entry.

#include <gtest/gtest.h>

#include <functional>

#include "git/commands/stash.h"
#include "ipc/answer.h"
#include "support/git_sandbox.h"

namespace {

using namespace std::string_literals;

namespace fs = std::filesystem;
using git::commands::CommandResult;
using git::commands::StashInfo;
using testing_support::GitSandbox;

// Each test drives the command functions directly and then asks git itself about the repository.
// The two helpers that unwrap a std::expected record an error as a test failure and hand back an
// empty value, so the calling test never dereferences a missing result.
class Stash : public GitSandbox {
 protected:
  // Committed a.txt, b.txt, c.txt.
  fs::path repo_with_three_files() {
    fs::path repo = make_repo();
    // Each file goes in through its own call and holds its own name as text, so a test can change
    // one of them without touching the others.
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) commit_file(repo, name, std::string(name) + "\n");
    return repo;
  }

  // The stash's answer; its `stashHash`, checked to name the entry just made
  // (and to be there exactly when one was made), is taken out of `data`.
  CommandResult stash(const fs::path& repo, std::optional<std::string> message,
                      std::optional<std::vector<std::string>> paths,
                      std::optional<bool> include_untracked = std::nullopt) {
    auto result = git::commands::stash_sync(repo.string(), std::move(message), std::move(paths), include_untracked);
    EXPECT_TRUE(result) << result.error();
    // EXPECT_TRUE only records the failure and ASSERT_TRUE cannot be used in a function that
    // returns a value, so the error path has to leave by hand.
    if (!result) return CommandResult{};
    // `success` is tested first because operator[] on a non-const JSON object adds a missing key
    // as null. Reading "files" from a failed answer would turn its `{}` into `{"files":null}` and
    // break the tests that expect an empty object.
    if (result->success && result->data["files"] != 0) {
      // refs/stash is the newest entry, so this comparison holds only right after the push.
      // value() gives "" for a missing key, which makes an absent hash a failed comparison rather
      // than an exception.
      EXPECT_EQ(result->data.value("stashHash", ""), git(repo, {"rev-parse", "refs/stash"}));
      // A commit hash differs from run to run; with it gone, callers can compare `data` whole
      // against a literal.
      result->data.erase("stashHash");
    }
    // This matters for failed answers and for those with 0 files, which skipped the block above:
    // they must not offer a hash at all.
    EXPECT_FALSE(result->data.contains("stashHash"));
    return *result;
  }

  // Entries come newest first, so index 0 is stash@{0}. An error is recorded as a failure and
  // gives an empty list; tests that index into the result assert its size first.
  std::vector<StashInfo> list(const fs::path& repo) {
    auto entries = git::commands::list_stashes_sync(repo.string());
    EXPECT_TRUE(entries) << entries.error();
    return entries ? *entries : std::vector<StashInfo>{};
  }

  std::string porcelain(const fs::path& repo) { return git(repo, {"status", "--porcelain=v1"}); }
};

// With neither paths nor an untracked flag, new.txt counts as changed but is not taken: 3 changed
// files before, 2 set aside, 3 - 2 = 1 left.
TEST_F(Stash, EverythingSetsTrackedChangesAsideAndLeavesUntrackedFiles) {
  fs::path repo = repo_with_three_files();
  write_file(repo / "a.txt", "a changed\n");
  write_file(repo / "b.txt", "b changed\n");
  write_file(repo / "new.txt", "n\n");
  CommandResult result = stash(repo, std::nullopt, std::nullopt);
  EXPECT_TRUE(result.success);
  EXPECT_EQ(result.raw_stderr, std::nullopt);
  EXPECT_EQ(result.command, "git stash push");
  EXPECT_EQ(result.data, (nlohmann::json{
                             {"after", "1 file still changed"}, {"before", "3 changed files"}, {"files", 2}, {"left", 1}, {"untracked", 0}}));
  EXPECT_EQ(porcelain(repo), "?? new.txt");
  // Pins the exact text sent out: a missing raw_stderr becomes null, and the keys inside `data`
  // come out alphabetically because nlohmann::json sorts object keys by default.
  EXPECT_EQ(ipc::to_wire(result),
            R"({"success":true,"auth_error":false,"network_error":false,"conflict":false,"non_fast_forward":false,)"
            R"("raw_stderr":null,"data":{"after":"1 file still changed","before":"3 changed files","files":2,"left":1,"untracked":0},)"
            R"("command":"git stash push"})");
}

TEST_F(Stash, OnlyUntrackedChangesStashNothingAndCountNoFiles) {
  fs::path repo = repo_with_three_files();
  write_file(repo / "new.txt", "n\n");
  // An empty list of paths behaves like no list: the command carries no `--` part. Having nothing
  // to take is then a success with 0 files, whereas named files without changes give a failure.
  CommandResult result = stash(repo, std::nullopt, std::vector<std::string>{});
  EXPECT_TRUE(result.success);
  EXPECT_EQ(result.command, "git stash push");
  EXPECT_EQ(result.data, (nlohmann::json{
                             {"after", "1 file still changed"}, {"before", "1 changed file"}, {"files", 0}, {"left", 1}, {"untracked", 0}}));
  EXPECT_TRUE(list(repo).empty());
}

// Every listed file ticked, new ones among them: nothing stays behind.
TEST_F(Stash, EverythingWithUntrackedFilesLeavesNothing) {
  fs::path repo = repo_with_three_files();
  write_file(repo / "a.txt", "a changed\n");
  write_file(repo / "new.txt", "n\n");
  write_file(repo / "dir/deep.txt", "d\n");
  CommandResult result = stash(repo, "all", std::nullopt, true);
  EXPECT_TRUE(result.success);
  EXPECT_EQ(result.command, "git stash push -m all --include-untracked");
  // dir/deep.txt is counted as a file of its own, so a.txt, new.txt and dir/deep.txt make 3, two
  // of them untracked.
  EXPECT_EQ(result.data, (nlohmann::json{
                             {"after", "working directory clean"}, {"before", "3 changed files"}, {"files", 3}, {"left", 0}, {"untracked", 2}}));
  EXPECT_EQ(porcelain(repo), "");
  // Popping with git directly shows that the untracked files were really stored in the entry and
  // not merely deleted.
  git(repo, {"stash", "pop", "-q"});
  EXPECT_EQ(read_file(repo / "new.txt"), "n\n");
  EXPECT_EQ(read_file(repo / "dir/deep.txt"), "d\n");
  // Status folds a wholly untracked folder into one line, so dir/deep.txt appears as "dir/" here
  // although the counts above treat it as a file.
  EXPECT_EQ(porcelain(repo), " M a.txt\n?? dir/\n?? new.txt");

  // A list of chosen files takes its untracked ones anyway; false asks for nothing more.
  EXPECT_EQ(stash(repo, std::nullopt, std::vector<std::string>{"new.txt"}, true).command,
            "git stash push --include-untracked -- new.txt");
  // a.txt is still modified at this point and is taken; dir/ is untracked and stays, which the
  // status below confirms.
  EXPECT_EQ(stash(repo, std::nullopt, std::nullopt, false).command, "git stash push");
  EXPECT_EQ(porcelain(repo), "?? dir/");
}

// Chosen files that no longer differ: git saves nothing and says so on
// standard output with exit status 0; the answer says that nothing was set
// aside, and neither claims a clean working directory nor offers an undo
// (which would pop "older").
TEST_F(Stash, ChosenFilesWithoutChangesSetNothingAside) {
  fs::path repo = repo_with_three_files();
  write_file(repo / "a.txt", "a changed\n");
  // This entry gives the later size check its meaning: a list of exactly 1 shows that the refused
  // stash neither added an entry nor removed this one.
  ASSERT_TRUE(stash(repo, "older", std::nullopt).success);
  write_file(repo / "c.txt", "c changed\n");
  for (const std::vector<std::string>& chosen : {std::vector<std::string>{"b.txt"}, {"b.txt", "gone.txt"}}) {
    // The last name tells the two rounds apart: "b.txt" exists unchanged, "gone.txt" matches no
    // file at all.
    SCOPED_TRACE(chosen.back());
    CommandResult result = stash(repo, std::nullopt, chosen);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.raw_stderr, "none of the chosen files has changes to set aside.");
    EXPECT_EQ(result.data, nlohmann::json::object());
    EXPECT_EQ(list(repo).size(), 1u);
    EXPECT_EQ(porcelain(repo), " M c.txt");
  }
}

// "   " trims to nothing, so no -m is passed and git writes its own "WIP on main: " subject. "
// half done  " keeps its inner blank and is therefore quoted in the reported command.
TEST_F(Stash, ALabelIsTrimmedAndBlankOnesAreLeftOut) {
  fs::path repo = repo_with_three_files();
  write_file(repo / "a.txt", "a changed\n");
  EXPECT_EQ(stash(repo, "   ", std::nullopt).command, "git stash push");
  write_file(repo / "a.txt", "a changed again\n");
  EXPECT_EQ(stash(repo, "  half done  ", std::nullopt).command, "git stash push -m \"half done\"");
  std::vector<StashInfo> entries = list(repo);
  ASSERT_EQ(entries.size(), 2u);
  // The label pushed second is at index 0, since git numbers entries from the newest.
  EXPECT_EQ(entries[0].stash_ref, "stash@{0}");
  EXPECT_EQ(entries[0].message, "On main: half done");
  EXPECT_EQ(entries[0].branch, "main");
  EXPECT_EQ(entries[1].stash_ref, "stash@{1}");
  // Only the start is compared, because git continues its default subject with the abbreviated
  // hash of the current commit.
  EXPECT_TRUE(entries[1].message.starts_with("WIP on main: ")) << entries[1].message;
  EXPECT_EQ(entries[1].branch, "main");
  EXPECT_FALSE(entries[1].date.empty());
}

// No untracked flag is passed, yet --include-untracked appears because new.txt is among the chosen
// names. The count of 1 untracked covers chosen files only, so other.txt is not in it: 5 changed,
// 2 taken, 3 left.
TEST_F(Stash, ChosenFilesIncludeUntrackedOnesAndTheRestStays) {
  fs::path repo = repo_with_three_files();
  write_file(repo / "a.txt", "a changed\n");
  write_file(repo / "b.txt", "b changed\n");
  write_file(repo / "c.txt", "c changed\n");
  write_file(repo / "new.txt", "n\n");
  write_file(repo / "other.txt", "o\n");
  CommandResult result = stash(repo, "pick", std::vector<std::string>{"a.txt", "new.txt"});
  EXPECT_TRUE(result.success);
  EXPECT_EQ(result.command,
            "git stash push -m pick --include-untracked -- a.txt new.txt");
  EXPECT_EQ(result.data, (nlohmann::json{
                             {"after", "3 files still changed"}, {"before", "5 changed files"}, {"files", 2}, {"left", 3}, {"untracked", 1}}));
  EXPECT_EQ(porcelain(repo), " M b.txt\n M c.txt\n?? other.txt");
  git(repo, {"stash", "pop", "-q"});
  EXPECT_EQ(read_file(repo / "new.txt"), "n\n");
  EXPECT_EQ(read_file(repo / "a.txt"), "a changed\n");
}

// Two changed files with one chosen leave 1, worded "1 file". Then one changed file chosen twice
// gives files 2 against 1 changed; `left` must come out as 0 and not as 1 - 2.
TEST_F(Stash, CountsSayFileInTheSingular) {
  fs::path repo = repo_with_three_files();
  write_file(repo / "a.txt", "a changed\n");
  write_file(repo / "b.txt", "b changed\n");
  EXPECT_EQ(stash(repo, std::nullopt, std::vector<std::string>{"a.txt"}).data["after"], "1 file still changed");
  // b.txt is all that is left; choosing it twice counts more than is changed.
  EXPECT_EQ(stash(repo, std::nullopt, std::vector<std::string>{"b.txt", "b.txt"}).data,
            (nlohmann::json{{"after", "working directory clean"}, {"before", "1 changed file"}, {"files", 2}, {"left", 0},
                            {"untracked", 0}}));
}

// Chosen paths are single names from the top of the tree, as status gives them.
TEST_F(Stash, ChosenPathsAreLiteralAndCountFromTheTop) {
  fs::path repo = repo_with_three_files();
  commit_file(repo, "sub/s.txt", "s\n");
  write_file(repo / "a.txt", "a changed\n");
  write_file(repo / "b.txt", "b changed\n");
  // Read as a pattern, this name would match a.txt and b.txt, both changed above. Their still
  // being modified at the end shows that the name was taken literally.
  write_file(repo / "[ab].txt", "pattern-like name\n");
  write_file(repo / "sub/s.txt", "s changed\n");
  // The command runs inside sub/ but the path is still "sub/s.txt"; resolved against the current
  // folder it would point at sub/sub/s.txt.
  CommandResult result = stash(repo / "sub", std::nullopt, std::vector<std::string>{"[ab].txt", "sub/s.txt"});
  ASSERT_TRUE(result.success) << result.raw_stderr.value_or("");
  EXPECT_EQ(result.command, "git stash push --include-untracked -- \"[ab].txt\" sub/s.txt");
  EXPECT_EQ(porcelain(repo), " M a.txt\n M b.txt");
}

TEST_F(Stash, AChosenPathNamingTheWholeTreeIsRefused) {
  fs::path repo = repo_with_three_files();
  write_file(repo / "a.txt", "a changed\n");
  // A list holding one empty name is not an empty list: the latter would stash everything, while
  // this must be refused with a.txt left as it was.
  CommandResult result = stash(repo, std::nullopt, std::vector<std::string>{""});
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.raw_stderr, "no file path was given.");
  EXPECT_EQ(porcelain(repo), " M a.txt");
}

TEST_F(Stash, AFailedStashReportsGitsText) {
  // No commit is made here on purpose. git cannot stash without one, which yields a genuine git
  // failure to pass on.
  fs::path repo = make_repo();
  write_file(repo / "a.txt", "a\n");
  git(repo, {"add", "a.txt"});
  CommandResult result = stash(repo, std::nullopt, std::nullopt);
  EXPECT_FALSE(result.success);
  // Must be an ASSERT, as the next line dereferences the optional.
  ASSERT_TRUE(result.raw_stderr);
  EXPECT_NE(result.raw_stderr->find("initial commit"), std::string::npos) << *result.raw_stderr;
  EXPECT_EQ(result.data, nlohmann::json::object());
  EXPECT_EQ(result.command, "git stash push");
  EXPECT_EQ(porcelain(repo), "A  a.txt");
}

TEST_F(Stash, ApplyKeepsTheEntryAndDropRemovesIt) {
  fs::path repo = repo_with_three_files();
  write_file(repo / "a.txt", "a changed\n");
  stash(repo, "keep", std::nullopt);
  // Without the optional commit argument the entry is addressed by name alone. Applying leaves it
  // in the list, so the same name still works for the drop below.
  auto applied = git::commands::apply_stash_sync(repo.string(), "stash@{0}");
  ASSERT_TRUE(applied);
  EXPECT_TRUE(applied->success);
  EXPECT_EQ(applied->command, "git stash apply -- stash@{0}");
  EXPECT_EQ(applied->data, (nlohmann::json{{"stashRef", "stash@{0}"}}));
  EXPECT_EQ(read_file(repo / "a.txt"), "a changed\n");
  EXPECT_EQ(list(repo).size(), 1u);

  auto dropped = git::commands::drop_stash_sync(repo.string(), "stash@{0}");
  ASSERT_TRUE(dropped);
  EXPECT_TRUE(dropped->success);
  EXPECT_EQ(dropped->command, "git stash drop -- stash@{0}");
  // The value is true because the apply put the stashed text back into a.txt and nothing changed
  // it before the drop.
  EXPECT_EQ(dropped->data, (nlohmann::json{{"inWorkingTree", true}, {"stashRef", "stash@{0}"}}));
  EXPECT_TRUE(list(repo).empty());
  EXPECT_EQ(read_file(repo / "a.txt"), "a changed\n");
}

// One row of the drop table. `then` is a std::function because some rows capture the fixture to
// use its helpers, which a plain function pointer could not do. The last field is the expected
// "inWorkingTree".
struct DropCase {
  const char* name;
  bool apply;
  std::function<void(const fs::path&)> then;  // what happens between the apply and the drop
  bool in_working_tree;
};

// A drop tells whether the entry's changes, tracked and untracked, are all
// still in the files: so after an apply that was left alone, and not when
// the entry was never applied or its changes went on to change.
TEST_F(Stash, ADropSaysWhetherTheEntrysChangesAreStillInTheFiles) {
  // Staging counts as still present because it changes the index and not the files' contents.
  // Editing or removing just one file, tracked or untracked, is enough to make the answer false.
  const std::vector<DropCase> cases{
      {"applied", true, [](const fs::path&) {}, true},
      {"never_applied", false, [](const fs::path&) {}, false},
      {"applied_then_edited", true, [this](const fs::path& r) { write_file(r / "a.txt", "edited again\n"); }, false},
      {"applied_then_untracked_file_removed", true, [](const fs::path& r) { fs::remove(r / "new.txt"); }, false},
      {"applied_then_untracked_file_edited", true, [this](const fs::path& r) { write_file(r / "new.txt", "x\n"); },
       false},
      {"applied_then_staged", true, [this](const fs::path& r) { git(r, {"add", "-A"}); }, true},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const DropCase& c = cases[i];
    SCOPED_TRACE(c.name);
    // Each row gets a repository of its own, so stash@{0} is the entry made in that row.
    fs::path repo = make_repo("repo" + std::to_string(i));
    commit_file(repo, "a.txt", "a\n");
    commit_file(repo, "b.txt", "b\n");
    write_file(repo / "a.txt", "a changed\n");
    // Together with the edit above and the new file below, the entry holds a modification, a
    // deletion and an untracked file.
    fs::remove(repo / "b.txt");
    write_file(repo / "new.txt", "n\n");
    ASSERT_TRUE(stash(repo, "all", std::nullopt, true).success);
    ASSERT_EQ(porcelain(repo), "");
    if (c.apply) git(repo, {"stash", "apply", "-q"});
    c.then(repo);
    // Taken before the drop and compared after it: dropping must leave the files exactly as they
    // were, whatever the row did to them.
    std::string files = porcelain(repo);
    auto dropped = git::commands::drop_stash_sync(repo.string(), "stash@{0}");
    ASSERT_TRUE(dropped) << dropped.error();
    ASSERT_TRUE(dropped->success) << dropped->raw_stderr.value_or("");
    EXPECT_EQ(dropped->data["inWorkingTree"], c.in_working_tree);
    EXPECT_TRUE(list(repo).empty());
    EXPECT_EQ(porcelain(repo), files);
  }
}

TEST_F(Stash, PopThatConflictsIsAPlainFailureAndKeepsTheEntry) {
  fs::path repo = repo_with_three_files();
  write_file(repo / "a.txt", "stashed line\n");
  stash(repo, std::nullopt, std::nullopt);
  // This commits a different text on the very line that the entry changes, so the pop cannot merge
  // the two.
  commit_file(repo, "a.txt", "committed line\n");
  auto popped = git::commands::pop_stash_sync(repo.string(), "stash@{0}");
  ASSERT_TRUE(popped);
  EXPECT_FALSE(popped->success);
  // The `conflict` flag stays false even though git reports a merge conflict; callers learn of it
  // from the text alone. git keeps an entry whose pop conflicts, hence the list of 1 below.
  EXPECT_FALSE(popped->conflict);
  ASSERT_TRUE(popped->raw_stderr);
  EXPECT_NE(popped->raw_stderr->find("CONFLICT (content): Merge conflict in a.txt"), std::string::npos);
  EXPECT_EQ(popped->data, nlohmann::json::object());
  EXPECT_EQ(popped->command, "git stash pop -- stash@{0}");
  EXPECT_EQ(list(repo).size(), 1u);
}

TEST_F(Stash, PopOfANamedEntryAndOfTheNewest) {
  fs::path repo = repo_with_three_files();
  write_file(repo / "a.txt", "a changed\n");
  stash(repo, "first", std::nullopt);
  write_file(repo / "b.txt", "b changed\n");
  stash(repo, "second", std::nullopt);
  // "second" was pushed last and is stash@{0}, so stash@{1} is "first", the change to a.txt.
  auto named = git::commands::pop_stash_sync(repo.string(), "stash@{1}");
  ASSERT_TRUE(named);
  EXPECT_TRUE(named->success);
  EXPECT_EQ(porcelain(repo), " M a.txt");
  // Throws away the popped change, so that the next status shows only what the second pop brings
  // back.
  git(repo, {"checkout", "--", "a.txt"});

  auto newest = git::commands::stash_pop_sync(repo.string());
  ASSERT_TRUE(newest);
  EXPECT_TRUE(newest->success);
  EXPECT_EQ(newest->command, "git stash pop");
  EXPECT_EQ(newest->data, nlohmann::json::object());
  EXPECT_EQ(porcelain(repo), " M b.txt");

  // With no entries left, the call still returns a value; the failure shows in `success` and the
  // text, not in error().
  auto empty = git::commands::stash_pop_sync(repo.string());
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->success);
  EXPECT_TRUE(empty->raw_stderr);
}

// Three entries A, B, C listed; another program drops C, so the row that
// showed B as stash@{1} now names A. With the commit the row showed, nothing
// runs on the wrong entry; the right name with it works.
TEST_F(Stash, AnEntryShownBeforeTheListChangedIsLeftAlone) {
  using Verb = std::expected<CommandResult, std::string> (*)(std::string, std::string, std::optional<std::string>);
  // Calls through a function pointer get no default arguments, so each call below passes the
  // commit explicitly.
  const std::vector<std::pair<std::string, Verb>> verbs{{"apply", git::commands::apply_stash_sync},
                                                        {"pop", git::commands::pop_stash_sync},
                                                        {"drop", git::commands::drop_stash_sync}};
  for (std::size_t i = 0; i < verbs.size(); ++i) {
    const auto& [verb, run] = verbs[i];
    SCOPED_TRACE(verb);
    fs::path repo = make_repo("repo" + std::to_string(i));
    commit_file(repo, "a.txt", "a\n");
    // Every push resets a.txt to "a\n", so the three entries are independent. Afterwards C is
    // stash@{0}, B is stash@{1} and A is stash@{2}.
    for (const char* label : {"A", "B", "C"}) {
      write_file(repo / "a.txt", std::string(label) + "\n");
      stash(repo, label, std::nullopt);
    }
    // This copy plays the outdated view: it is read before the drop below and used after it, when
    // B has moved to stash@{0} and A to stash@{1}.
    std::vector<StashInfo> shown = list(repo);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].message, "On main: B");
    EXPECT_EQ(shown[1].hash, git(repo, {"rev-parse", "stash@{1}"}));
    git(repo, {"stash", "drop", "-q", "stash@{0}"});

    auto stale = run(repo.string(), shown[1].stash_ref, shown[1].hash);
    ASSERT_TRUE(stale) << stale.error();
    EXPECT_FALSE(stale->success);
    EXPECT_EQ(stale->raw_stderr, git::commands::kStashListChangedText);
    EXPECT_EQ(stale->command, "git stash " + verb + " -- stash@{1}");
    EXPECT_EQ(porcelain(repo), "");
    ASSERT_EQ(list(repo).size(), 2u);

    // Only two entries remain, so this name no longer exists. It gets the same text as a name that
    // now means another entry.
    auto gone = run(repo.string(), "stash@{2}", shown[1].hash);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->raw_stderr, git::commands::kStashListChangedText);

    auto current = run(repo.string(), "stash@{0}", shown[1].hash);
    ASSERT_TRUE(current);
    EXPECT_TRUE(current->success) << current->raw_stderr.value_or("");
    std::vector<StashInfo> after = list(repo);
    // Apply keeps B, leaving B and A; pop and drop remove it, leaving A. The last element is A
    // either way.
    ASSERT_EQ(after.size(), verb == "apply" ? 2u : 1u);
    EXPECT_EQ(after.back().message, "On main: A");
    // Drop never writes to the files, so the committed "a\n" stays, while apply and pop bring back
    // B's text.
    EXPECT_EQ(read_file(repo / "a.txt"), verb == "drop" ? "a\n" : "B\n");
  }
}

// The undo of a stash pops only the entry that stash made.
TEST_F(Stash, PopOfTheNewestWithItsCommitOnlyWhileItIsTheNewest) {
  fs::path repo = repo_with_three_files();
  write_file(repo / "a.txt", "mine\n");
  // Calls the command directly because the fixture's helper removes the hash, which is needed
  // here.
  auto made = git::commands::stash_sync(repo.string(), "mine", std::nullopt);
  ASSERT_TRUE(made);
  std::string mine = made->data.value("stashHash", "");
  ASSERT_EQ(mine, git(repo, {"rev-parse", "refs/stash"}));
  write_file(repo / "b.txt", "later\n");
  stash(repo, "later", std::nullopt);

  // `mine` still exists as stash@{1}, but only the newest entry is considered, so the call refuses
  // and changes neither list nor files.
  auto refused = git::commands::stash_pop_sync(repo.string(), mine);
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->success);
  EXPECT_EQ(refused->raw_stderr, git::commands::kNewestStashChangedText);
  EXPECT_EQ(refused->command, "git stash pop");
  EXPECT_EQ(list(repo).size(), 2u);
  EXPECT_EQ(porcelain(repo), "");

  // Without a name git drops the newest entry, "later", which makes `mine` the newest again.
  git(repo, {"stash", "drop", "-q"});
  auto popped = git::commands::stash_pop_sync(repo.string(), mine);
  ASSERT_TRUE(popped);
  EXPECT_TRUE(popped->success);
  EXPECT_EQ(porcelain(repo), " M a.txt");
  EXPECT_TRUE(list(repo).empty());
  auto none = git::commands::stash_pop_sync(repo.string(), mine);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->raw_stderr, git::commands::kNewestStashChangedText);
}

// An entry name that looks like an option is only ever an entry name.
TEST_F(Stash, AnEntryNameIsNeverReadAsAnOption) {
  fs::path repo = repo_with_three_files();
  write_file(repo / "a.txt", "a changed\n");
  // Staging makes the check telling: taken as an option, --index would apply the newest entry and
  // bring a.txt back staged, so the clean status shows that nothing was applied.
  git(repo, {"add", "a.txt"});
  stash(repo, std::nullopt, std::nullopt);
  auto applied = git::commands::apply_stash_sync(repo.string(), "--index");
  ASSERT_TRUE(applied);
  EXPECT_FALSE(applied->success);
  EXPECT_EQ(porcelain(repo), "");
  EXPECT_EQ(list(repo).size(), 1u);
}

// A label holding U+001F shifts nothing: the date stays git's.
TEST_F(Stash, ALabelWithAUnitSeparatorIsListedWhole) {
  fs::path repo = repo_with_three_files();
  write_file(repo / "a.txt", "changed\n");
  // The literal is split because a hex escape swallows every hex digit after it; joined, the "d"
  // of "done" would become part of the escape.
  stash(repo, "half\x1f" "done", std::nullopt);
  std::vector<StashInfo> entries = list(repo);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].stash_ref, "stash@{0}");
  EXPECT_EQ(entries[0].message, "On main: half\x1f" "done");
  EXPECT_EQ(entries[0].branch, "main");
  EXPECT_TRUE(entries[0].date.ends_with(" ago")) << entries[0].date;
}

TEST_F(Stash, ListingAPlainFolderIsRejected) {
  fs::create_directories(root() / "plain");
  // A folder without a repository must give an error, not an empty list that would look like a
  // repository without stashes.
  auto entries = git::commands::list_stashes_sync((root() / "plain").string());
  ASSERT_FALSE(entries);
  EXPECT_NE(entries.error().find("not a git repository"), std::string::npos) << entries.error();
}

// `line` is a std::string because the fields are separated by NUL bytes, where a C string would
// end. `branch` is looked at only when `parsed` is true.
struct LineCase {
  const char* name;
  std::string line;
  bool parsed;
  const char* branch;  // nullptr: none
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the raw
// bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class StashLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(StashLines, BranchComesFromTheSubject) {
  auto entry = git::commands::parse_stash_line(GetParam().line);
  // Stops on a mismatch; rows that are rightly rejected leave at the next line, as they have no
  // branch to compare.
  ASSERT_EQ(entry.has_value(), GetParam().parsed);
  if (!entry) return;
  EXPECT_EQ(entry->branch, GetParam().branch ? std::optional<std::string>(GetParam().branch) : std::nullopt);
}

// A line holds commit, entry name, subject and date; the last two rows have three fields each and
// are rejected. "On  topic " gives "topic" after trimming even without a colon, and a blank name
// gives no branch. Some literals are split after \0 because a following digit such as the 2 of "2
// hours" would extend the octal escape.
INSTANTIATE_TEST_SUITE_P(
    Table, StashLines,
    ::testing::Values(LineCase{"wip", "c0\0stash@{0}\0WIP on main: 1a2b3c4 message\0" "2 hours ago"s, true, "main"},
                      LineCase{"labelled_with_slash", "c1\0stash@{1}\0On feature/login: half done\0" "3 days ago"s,
                               true, "feature/login"},
                      LineCase{"no_colon", "c2\0stash@{2}\0On  topic \0now"s, true, "topic"},
                      LineCase{"other_subject", "c3\0stash@{3}\0" "autostash\0now"s, true, nullptr},
                      LineCase{"empty_branch", "c4\0stash@{4}\0On : x\0now"s, true, nullptr},
                      LineCase{"unit_separator_in_message", "c5\0stash@{5}\0On main: a\x1f" "b\0now"s, true, "main"},
                      LineCase{"three_fields", "c6\0stash@{6}\0On main: x"s, false, nullptr},
                      LineCase{"without_commit", "stash@{7}\0On main: x\0now"s, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The subject keeps its outer blanks, and since it then does not start with "On ", no branch is
// found. Only the first three NULs separate fields; a fourth stays inside the date.
TEST(StashLineFields, CopiedUnchangedAndTheDateKeepsFurtherSeparators) {
  auto entry = git::commands::parse_stash_line("0123abc\0stash@{0}\0  On main: x  \0" "1 day\0" "ago"s);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->hash, "0123abc");
  EXPECT_EQ(entry->stash_ref, "stash@{0}");
  EXPECT_EQ(entry->message, "  On main: x  ");
  EXPECT_EQ(entry->branch, std::nullopt);
  EXPECT_EQ(entry->date, "1 day\0" "ago"s);
}

TEST(StashWire, KeysInDeclaredOrderWithNullBranch) {
  // The values are filled in by position, so reordering the struct's fields would change both
  // these initialisers and the key order. The hash comes last here, though it is first in a parsed
  // line.
  EXPECT_EQ(ipc::to_wire(std::vector<StashInfo>{{"stash@{0}", "On main: x", "main", "now", "c0"},
                                                {"stash@{1}", "autostash", std::nullopt, "1 day ago", "c1"}}),
            R"([{"stash_ref":"stash@{0}","message":"On main: x","branch":"main","date":"now","hash":"c0"},)"
            R"({"stash_ref":"stash@{1}","message":"autostash","branch":null,"date":"1 day ago","hash":"c1"}])");
}

}  // namespace
