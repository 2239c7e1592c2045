// Reading the effective identity and writing the global one, with real git.

#include <gtest/gtest.h>

#include "git/identity.h"
#include "ipc/answer.h"
#include "support/git_sandbox.h"

namespace {

using testing_support::GitSandbox;
namespace fs = std::filesystem;

// Checks with real git that reading an identity follows git's own precedence, the repository's
// setting before the global one, and that a save reaches the global file. The fixture can replace
// the whole text of the .gitconfig under the sandbox's home. A test makes a repository, arranges
// settings through git or through that file, then compares what the read returns, or what git
// reports after a save.
class Identity : public GitSandbox {
 protected:
  fs::path global_config() { return home() / ".gitconfig"; }
  void set_global(const std::string& text) { write_file(global_config(), text); }
};

TEST_F(Identity, ReadsTheGlobalIdentity) {
  fs::path repo = make_repo();
  git::GitIdentity identity = git::check_git_identity_sync(repo.string());
  EXPECT_EQ(identity.name, "Test User");
  EXPECT_EQ(identity.email, "test@example.com");
  EXPECT_EQ(ipc::to_wire(identity), R"({"name":"Test User","email":"test@example.com"})");
}

TEST_F(Identity, TheRepositorysOwnSettingWinsAndSavingChangesOnlyTheGlobalOne) {
  fs::path repo = make_repo();
  git(repo, {"config", "user.name", "Repo Person"});
  // Only the name is set locally, so the saved name stays hidden behind "Repo Person" while the
  // saved email shows through.
  ASSERT_TRUE(git::set_git_identity_sync(repo.string(), "New Global", "new@example.com"));
  git::GitIdentity identity = git::check_git_identity_sync(repo.string());
  EXPECT_EQ(identity.name, "Repo Person");
  EXPECT_EQ(identity.email, "new@example.com");
  EXPECT_EQ(git(repo, {"config", "--global", "user.name"}), "New Global");
  EXPECT_EQ(git(repo, {"config", "--local", "user.name"}), "Repo Person");
}

TEST_F(Identity, UnsetEmptyAndBlankValuesAreNoneAndOthersAreTrimmed) {
  fs::path repo = make_repo();
  // The quotes make git keep the outer blanks, so the trimming seen below is done by the read
  // itself.
  set_global("[user]\n\tname = \"  Spaced Name \"\n\temail =\n");
  git::GitIdentity identity = git::check_git_identity_sync(repo.string());
  EXPECT_EQ(identity.name, "Spaced Name");
  EXPECT_EQ(identity.email, std::nullopt);

  set_global("");
  EXPECT_EQ(ipc::to_wire(git::check_git_identity_sync(repo.string())), R"({"name":null,"email":null})");
}

TEST_F(Identity, ARepositoryEmptyEmailHidesTheGlobalOne) {
  fs::path repo = make_repo();
  git(repo, {"config", "user.email", ""});
  EXPECT_EQ(git::check_git_identity_sync(repo.string()).email, std::nullopt);
}

TEST_F(Identity, NoRepositoryStillReadsTheGlobalIdentity) {
  fs::path plain = root() / "plain";
  fs::create_directories(plain);
  EXPECT_EQ(git::check_git_identity_sync(plain.string()).name, "Test User");
  // A folder that does not exist gives no values at all, even though the global identity is set.
  EXPECT_EQ(ipc::to_wire(git::check_git_identity_sync((root() / "missing").string())),
            R"({"name":null,"email":null})");
}

TEST_F(Identity, SavesBothValuesExactlyAsGiven) {
  set_global("");
  fs::path repo = make_repo();
  // The leading dashes look like an option to git, yet the name has to arrive as a plain value.
  ASSERT_TRUE(git::set_git_identity_sync(repo.string(), "--Ada Lovelace", "ada@example.com"));
  EXPECT_EQ(git(repo, {"config", "--global", "user.name"}), "--Ada Lovelace");
  EXPECT_EQ(git(repo, {"config", "--global", "user.email"}), "ada@example.com");
  git::GitIdentity identity = git::check_git_identity_sync(repo.string());
  EXPECT_EQ(identity.name, "--Ada Lovelace");
}

TEST_F(Identity, ASaveThatCannotWriteFailsWithGitsTextAndChangesNothing) {
  fs::path repo = make_repo();
  std::string before = read_file(global_config());
  // Another git holding the configuration's lock: git refuses to write.
  write_file(home() / ".gitconfig.lock", "");
  auto saved = git::set_git_identity_sync(repo.string(), "Someone Else", "else@example.com");
  ASSERT_FALSE(saved);
  EXPECT_NE(saved.error().find("could not lock config file"), std::string::npos) << saved.error();
  fs::remove(home() / ".gitconfig.lock");
  EXPECT_EQ(read_file(global_config()), before);
  EXPECT_EQ(git::check_git_identity_sync(repo.string()).name, "Test User");
}

}  // namespace
