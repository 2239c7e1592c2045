// The undo history file: its exact written form, the strict reader with its
// messages and positions, the argument form, and safe replacement on disk.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

#include "command_table.h"
#include "ipc/answer.h"
#include "ipc/command.h"
#include "support/git_sandbox.h"
#include "undo_history.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GitSandbox;
using undo_history::UndoHistoryEntry;

UndoHistoryEntry pull_entry(std::string id, std::int64_t when) {
  return UndoHistoryEntry{std::move(id), "pull", nlohmann::json{{"kind", "pull"}, {"targetHash", "abc1234"}},
                          "undo pull", when};
}

// A load or save that fails unexpectedly is recorded as a non-fatal failure and the test goes on;
// such a load yields an empty list.
class UndoHistory : public GitSandbox {
 protected:
  // Right for a repository's root, where .git is a folder. In a linked worktree .git is a file,
  // and the place has to be asked of git instead.
  fs::path file(const fs::path& repo) { return repo / ".git" / "vostrel-undo-history.json"; }

  std::vector<UndoHistoryEntry> load(const fs::path& repo) {
    auto entries = undo_history::load_undo_history_sync(repo.string());
    EXPECT_TRUE(entries) << entries.error();
    return entries ? *entries : std::vector<UndoHistoryEntry>{};
  }

  void save(const fs::path& repo, std::vector<UndoHistoryEntry> entries) {
    auto saved = undo_history::save_undo_history_sync(repo.string(), std::move(entries));
    EXPECT_TRUE(saved) << saved.error();
  }

  // Writes the content as given, expects the load to fail and answers its message. An unexpected
  // success records a failure and answers an empty string, which matches none of the expected
  // messages.
  std::string load_error(const fs::path& repo, const std::string& content) {
    write_file(file(repo), content);
    auto entries = undo_history::load_undo_history_sync(repo.string());
    EXPECT_FALSE(entries);
    EXPECT_EQ(read_file(file(repo)), content);  // never touched by a failed load
    return entries ? std::string() : entries.error();
  }
};

TEST_F(UndoHistory, WritesTheExactLayout) {
  fs::path repo = make_repo();
  UndoHistoryEntry entry{"e1", "createBranch",
                         // arrives with its keys out of order
                         nlohmann::json::parse(R"({"startPoint":"main","name":"feätüre","kind":"createBranch"})"),
                         "undo new branch", -5};
  save(repo, {pull_entry("p1", 1700000000000), entry});
  // Two-space indent and no newline after the last bracket. An entry's fields keep a fixed order
  // (id, kind, action, label, timestamp_ms), while keys inside an action come out sorted, since
  // nlohmann::json keeps object keys sorted by default: startPoint, name, kind is written as kind,
  // name, startPoint. Letters outside ASCII stay as UTF-8 and are not escaped.
  EXPECT_EQ(read_file(file(repo)),
            "[\n"
            "  {\n"
            "    \"id\": \"p1\",\n"
            "    \"kind\": \"pull\",\n"
            "    \"action\": {\n"
            "      \"kind\": \"pull\",\n"
            "      \"targetHash\": \"abc1234\"\n"
            "    },\n"
            "    \"label\": \"undo pull\",\n"
            "    \"timestamp_ms\": 1700000000000\n"
            "  },\n"
            "  {\n"
            "    \"id\": \"e1\",\n"
            "    \"kind\": \"createBranch\",\n"
            "    \"action\": {\n"
            "      \"kind\": \"createBranch\",\n"
            "      \"name\": \"feätüre\",\n"
            "      \"startPoint\": \"main\"\n"
            "    },\n"
            "    \"label\": \"undo new branch\",\n"
            "    \"timestamp_ms\": -5\n"
            "  }\n"
            "]");
  EXPECT_EQ(load(repo), (std::vector<UndoHistoryEntry>{pull_entry("p1", 1700000000000), entry}));

  save(repo, {});
  EXPECT_EQ(read_file(file(repo)), "[]");
  EXPECT_TRUE(load(repo).empty());
}

TEST_F(UndoHistory, WritesEveryEntryItIsGivenAndAnswersCompactly) {
  fs::path repo = make_repo();
  std::vector<UndoHistoryEntry> many;
  // Times 0 to 24 make the entries distinct, so the comparison after the reload also catches a
  // shortened or reordered list.
  for (int i = 0; i < 25; ++i) many.push_back(pull_entry("id" + std::to_string(i), i));
  many[3].action = nullptr;
  save(repo, many);
  EXPECT_EQ(load(repo), many);
  EXPECT_EQ(ipc::to_wire(std::vector<UndoHistoryEntry>{many[3], many[4]}),
            R"([{"id":"id3","kind":"pull","action":null,"label":"undo pull","timestamp_ms":3},)"
            R"({"id":"id4","kind":"pull","action":{"kind":"pull","targetHash":"abc1234"},"label":"undo pull","timestamp_ms":4}])");
}

TEST_F(UndoHistory, MissingBlankOrEmptyFilesGiveAnEmptyHistory) {
  fs::path repo = make_repo();
  EXPECT_TRUE(load(repo).empty());
  for (const char* content : {"", "  \n\t ", "[]", " [ ] \n"}) {
    write_file(file(repo), content);
    EXPECT_TRUE(load(repo).empty()) << content;
  }
  // This folder is never created, so a path without a repository also reads as an empty history
  // and not as an error.
  EXPECT_TRUE(load(root() / "not-a-repo").empty());
}

TEST_F(UndoHistory, ExtraKeysAreReadAndDroppedOnTheNextSave) {
  fs::path repo = make_repo();
  // The unknown key comes first and holds an array inside an object, so the reader has to skip a
  // whole nested value before it reaches the known fields.
  write_file(file(repo),
             R"([{"note": {"deep": [1, 2]}, "id": "a", "kind": "stash", "action": {"kind": "stash"},)"
             R"( "label": "undo stash", "timestamp_ms": 7}])");
  auto entries = load(repo);
  ASSERT_EQ(entries.size(), 1u);
  save(repo, entries);
  EXPECT_EQ(read_file(file(repo)).find("note"), std::string::npos);
}

TEST_F(UndoHistory, BrokenAndHostileFilesAreRefusedWithMessageAndPosition) {
  fs::path repo = make_repo();
  // With the opening bracket in front this is 45 characters long, so what a case appends starts at
  // column 46.
  const std::string head = R"({"id": "a", "kind": "pull", "action": null, )";
  struct Case {
    std::string content;
    std::string error;
  };
  // A value of the wrong type or range is reported at its last character, counted from 1. With
  // label 5 the text before the number ends at column 54, so the error stands at 55; the 19 digits
  // of 9223372036854775808, one above the largest i64, run from column 76 to 94. A missing field
  // is reported at the closing brace of its object, and input that ends early one column past its
  // last character: 45 characters give column 46. The 200 nested brackets are refused at column
  // 130, before the first closing one.
  const std::vector<Case> cases = {
      {"[\n  {\n" + std::string(R"(    "id": "a", "kind": "pull", "action": null, "timestamp_ms": 1)") + "\n  }\n]",
       "missing field `label` at line 4 column 3"},
      {"[" + head + R"("label": "x", "timestamp_ms": 1, "id": "b"}])", "duplicate field `id` at line 1 column 82"},
      {"[" + head + R"("label": 5, "timestamp_ms": 1}])", "invalid type: integer `5`, expected a string at line 1 column 55"},
      {"[" + head + R"("label": "x", "timestamp_ms": 1.5}])",
       "invalid type: floating point `1.5`, expected i64 at line 1 column 78"},
      {"[" + head + R"("label": "x", "timestamp_ms": 9223372036854775808}])",
       "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 94"},
      {"[" + head + R"("label": "x", "timestamp_ms": "1"}])",
       "invalid type: string \"1\", expected i64 at line 1 column 78"},
      {R"({"id": "a"})", "invalid type: map, expected a sequence at line 1 column 11"},
      {R"(["a"])", "invalid type: string \"a\", expected struct UndoHistoryEntry at line 1 column 4"},
      {"[] x", "trailing characters at line 1 column 4"},
      {"[" + head, "EOF while parsing an object at line 1 column 46"},
      {"[\n  {\"id\": \"a\"", "EOF while parsing an object at line 2 column 13"},
      {"[[],]", "invalid type: sequence, expected struct UndoHistoryEntry at line 1 column 3"},
      {"[" + head + R"("label": "x", "timestamp_ms": 1},])", "trailing comma at line 1 column 79"},
      {"[" + head + R"("label": "x\q", "timestamp_ms": 1}])", "invalid escape at line 1 column 58"},
      {std::string(200, '[') + std::string(200, ']'), "recursion limit exceeded at line 1 column 130"},
      {"[" + head + R"("label": "x", "timestamp_ms": 1e999}])", "number out of range at line 1 column 80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(load_error(repo, c.content), c.error);
  }
}

TEST_F(UndoHistory, AnUnknownKindIsTheFrontEndsBusinessAndANullActionIsKept) {
  fs::path repo = make_repo();
  write_file(file(repo), R"([{"id": "a", "kind": "teleport", "action": null, "label": "?", "timestamp_ms": -1}])");
  auto entries = load(repo);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].kind, "teleport");
  EXPECT_TRUE(entries[0].action.is_null());
  EXPECT_EQ(entries[0].timestamp_ms, -1);
}

TEST_F(UndoHistory, UnreadableFilesAreRefusedWithTheSystemsWords) {
  fs::path repo = make_repo();
  write_file(file(repo), std::string("[\"\xff\"]"));
  auto bad_bytes = undo_history::load_undo_history_sync(repo.string());
  ASSERT_FALSE(bad_bytes);
  EXPECT_EQ(bad_bytes.error(), "stream did not contain valid UTF-8");

  // The file has to go first, since a folder cannot be made at a path that is taken. Reading a
  // folder fails on Linux with EISDIR, number 21; only that number is looked for, not the words
  // around it.
  fs::remove(file(repo));
  fs::create_directory(file(repo));
  auto folder = undo_history::load_undo_history_sync(repo.string());
  ASSERT_FALSE(folder);
  EXPECT_NE(folder.error().find("os error 21"), std::string::npos) << folder.error();
}

TEST_F(UndoHistory, APipeAtTheHistorysPlaceReadsAsAnEmptyHistoryWithoutWaiting) {
  fs::path repo = make_repo();
  // Opening a FIFO for reading normally blocks until a writer opens the other end. No writer ever
  // comes here, so a plain blocking open would hang the test.
  ASSERT_EQ(::mkfifo(file(repo).c_str(), 0600), 0);
  EXPECT_TRUE(load(repo).empty());
}

TEST_F(UndoHistory, SavingWithoutAGitFolderFailsAndCreatesNothing) {
  fs::path folder = root() / "plain";
  fs::create_directories(folder);
  // Number 2 is ENOENT. The empty folder afterwards shows that neither a .git folder nor a
  // temporary file was left behind.
  auto saved = undo_history::save_undo_history_sync(folder.string(), {pull_entry("a", 1)});
  ASSERT_FALSE(saved);
  EXPECT_NE(saved.error().find("os error 2"), std::string::npos) << saved.error();
  EXPECT_TRUE(fs::is_empty(folder));
}

// Opened at a subfolder or in a linked worktree, the history is kept in the
// git folder git names: the repository's for a subfolder, the worktree's own
// for a linked worktree, apart from the main working tree's.
TEST_F(UndoHistory, ASubfolderAndALinkedWorktreeKeepTheirHistoryInTheGitFolderGitNames) {
  fs::path repo = make_repo();
  commit_file(repo, "a.txt", "a\n");
  fs::create_directories(repo / "sub" / "deeper");
  save(repo / "sub" / "deeper", {pull_entry("from-sub", 1)});
  EXPECT_TRUE(fs::exists(file(repo)));
  ASSERT_EQ(load(repo).size(), 1u);
  EXPECT_EQ(load(repo / "sub" / "deeper")[0].id, "from-sub");

  fs::path linked = root() / "linked";
  git(repo, {"worktree", "add", "-q", "-b", "side", linked.string()});
  // A linked worktree's .git is a small file that points to its real git folder, so a history path
  // built by joining onto .git could not work here.
  ASSERT_TRUE(fs::is_regular_file(linked / ".git"));
  EXPECT_TRUE(load(linked).empty());  // not the main working tree's history
  save(linked, {pull_entry("from-linked", 2)});
  // Git itself is asked for the folder, so the check does not depend on how worktrees are laid out
  // under the main .git.
  fs::path own = fs::path(git(linked, {"rev-parse", "--absolute-git-dir"})) / "vostrel-undo-history.json";
  EXPECT_TRUE(fs::exists(own)) << own;
  EXPECT_EQ(load(linked)[0].id, "from-linked");
  EXPECT_EQ(load(repo)[0].id, "from-sub");
}

TEST_F(UndoHistory, ASaveReplacesASymbolicLinkInsteadOfWritingThroughIt) {
  fs::path repo = make_repo();
  fs::path elsewhere = root() / "elsewhere.txt";
  write_file(elsewhere, "keep me");
  fs::create_symlink(elsewhere, file(repo));
  // The save must put a new file in the link's place, as a rename does; opening the path for
  // writing would follow the link and overwrite the text in elsewhere.txt.
  save(repo, {pull_entry("a", 1)});
  EXPECT_EQ(read_file(elsewhere), "keep me");
  EXPECT_FALSE(fs::is_symlink(file(repo)));
  EXPECT_EQ(load(repo).size(), 1u);
}

TEST_F(UndoHistory, ConcurrentSavesLeaveOneWholeListAndNoTemporaryFiles) {
  fs::path repo = make_repo();
  std::vector<std::thread> threads;
  // Thread t saves t + 1 entries that share the id t, so a list tells which save it came from: ids
  // of 5 must come with exactly 6 entries. A mix of two threads' lists breaks the id check or the
  // size check below.
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      std::vector<UndoHistoryEntry> list;
      for (int i = 0; i <= t; ++i) list.push_back(pull_entry(std::to_string(t), i));
      for (int round = 0; round < 20; ++round) EXPECT_TRUE(undo_history::save_undo_history_sync(repo.string(), list));
    });
  }
  for (auto& thread : threads) thread.join();
  auto entries = load(repo);
  ASSERT_FALSE(entries.empty());
  for (const auto& entry : entries) EXPECT_EQ(entry.id, entries[0].id);  // all from one save
  EXPECT_EQ(entries.size(), std::stoul(entries[0].id) + 1);
  for (const auto& item : fs::directory_iterator(repo / ".git"))
    EXPECT_EQ(item.path().filename().string().find(".tmp"), std::string::npos) << item.path();
}

TEST_F(UndoHistory, TheArgumentFormIsCheckedBeforeAnythingIsWritten) {
  fs::path repo = make_repo();
  write_file(file(repo), "[]");
  // Goes through the argument reader instead of calling the save directly. The entries are parsed
  // to JSON first, so the errors carry no line and column, unlike those of the file reader.
  auto run = [&](const std::string& entries) {
    nlohmann::json args = {{"repoPath", repo.string()}, {"entries", nlohmann::json::parse(entries)}};
    return ipc::run_command(ipc::AsyncCommand{"save_undo_history",
                                              [](const ipc::Args& a) {
                                                return ipc::call(undo_history::save_undo_history_sync, a,
                                                                 ipc::String{"repoPath"},
                                                                 ipc::RecordArray<UndoHistoryEntry>{"entries"});
                                              }},
                            args);
  };
  struct Case {
    const char* entries;
    const char* reason;
  };
  // 18446744073709551615 is the largest unsigned 64-bit number: it parses as JSON but does not fit
  // an i64.
  for (const Case& c : {
           Case{R"([{"id":"a","kind":"pull","action":null,"timestamp_ms":1}])", "missing field `label`"},
           Case{R"([{"id":"a","kind":"pull","action":null,"label":"x","timestamp_ms":1.5}])",
                "invalid type: floating point `1.5`, expected i64"},
           Case{R"([{"id":"a","kind":"pull","action":null,"label":"x","timestamp_ms":18446744073709551615}])",
                "invalid value: integer `18446744073709551615`, expected i64"},
           Case{R"([{"id":7,"kind":"pull","action":null,"label":"x","timestamp_ms":1}])",
                "invalid type: integer `7`, expected a string"},
           Case{R"([[1,2]])", "invalid type: sequence, expected struct UndoHistoryEntry"},
       }) {
    SCOPED_TRACE(c.entries);
    auto answer = run(c.entries);
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), std::string("invalid args `entries` for command `save_undo_history`: ") + c.reason);
    EXPECT_EQ(read_file(file(repo)), "[]");
  }
  // The valid call: the unknown key x is dropped, the action's keys are sorted, so a stands before
  // z, and a save without a result of its own answers null.
  auto answer = run(R"([{"id":"a","kind":"stash","action":{"z":1,"a":2},"label":"undo stash","timestamp_ms":3,"x":0}])");
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(*answer, "null");
  EXPECT_EQ(read_file(file(repo)).find("\"x\""), std::string::npos);
  EXPECT_LT(read_file(file(repo)).find("\"a\": 2"), read_file(file(repo)).find("\"z\": 1"));
}

}  // namespace
