// The availability probe runs git directly and never fails on git's account.

#include <gtest/gtest.h>

#include <cstdlib>

#include "git/availability.h"

namespace {

struct PathGuard {
  std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  ~PathGuard() { setenv("PATH", saved.c_str(), 1); }
};

TEST(Availability, AnswersTheWholeVersionLine) {
  git::GitAvailability a = git::check_git_available_sync();
  ASSERT_TRUE(a.available);
  ASSERT_TRUE(a.version.has_value());
  EXPECT_TRUE(a.version->starts_with("git version ")) << *a.version;
  EXPECT_EQ(a.version->find('\n'), std::string::npos);
}

TEST(Availability, NoGitOnThePathIsNotAvailable) {
  PathGuard guard;
  setenv("PATH", "/nonexistent-folder", 1);
  git::GitAvailability a = git::check_git_available_sync();
  EXPECT_FALSE(a.available);
  EXPECT_EQ(a.version, std::nullopt);
}

// The early check answers the first question only; the next runs git again,
// so "check again" sees git appear or go.
TEST(Availability, EarlyCheckAnswersOnceThenChecksAfresh) {
  git::start_early_git_check();
  EXPECT_TRUE(git::take_git_check().available);
  PathGuard guard;
  setenv("PATH", "/nonexistent-folder", 1);
  EXPECT_FALSE(git::take_git_check().available);
}

}  // namespace
