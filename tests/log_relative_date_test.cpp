// Relative dates written at answer time equal the ones git itself prints.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "git/log/relative_date.h"
#include "support/git_sandbox.h"

namespace {

using testing_support::GitSandbox;
namespace fs = std::filesystem;

class RelativeDate : public GitSandbox {
 protected:
  void TearDown() override {
    // The variable belongs to the process, so a value left behind would give later tests a false
    // clock.
    unsetenv("GIT_TEST_DATE_NOW");
    GitSandbox::TearDown();
  }
};

// A year here is a plain 365 days without leap days, so the ages stay exact multiples of seconds.
constexpr std::int64_t kMinute = 60, kHour = 3600, kDay = 86400, kYear = 365 * kDay;

// Every age at and around each of git's boundaries, from seconds to decades.
std::vector<std::int64_t> ages() {
  std::vector<std::int64_t> out{0, 1, 2, 59, 89, 90, 91};
  const std::int64_t points[] = {
      89 * kMinute + 29, 89 * kMinute + 30, 90 * kMinute,  35 * kHour + 29 * kMinute, 35 * kHour + 30 * kMinute,
      36 * kHour,        13 * kDay + 11 * kHour, 13 * kDay + 12 * kHour, 14 * kDay,  17 * kDay + 12 * kHour,
      69 * kDay + 11 * kHour, 69 * kDay + 12 * kHour, 70 * kDay,  100 * kDay,        364 * kDay + 11 * kHour,
      364 * kDay + 12 * kHour, 365 * kDay,     380 * kDay,     395 * kDay,           548 * kDay,
      730 * kDay,        745 * kDay,           1000 * kDay,    1824 * kDay + 11 * kHour, 1824 * kDay + 12 * kHour,
      5 * kYear,         5 * kYear + 183 * kDay, 12 * kYear,   40 * kYear};
  // Adds the second before, the point itself and the second after. For 89 minutes 29 seconds that
  // is 5368, 5369 and 5370, the last being the half minute where rounding can turn.
  for (std::int64_t p : points)
    for (std::int64_t d : {-1, 0, 1}) out.push_back(p + d);
  return out;
}

TEST_F(RelativeDate, EqualsGitsOwnTextOverATableOfAges) {
  fs::path repo = make_repo();
  // Late enough that a clock one year earlier is still positive: 400,000,000 - 31,536,000 =
  // 368,464,000.
  const std::int64_t made = 400'000'000;
  // The '@' makes git read the number as seconds since the epoch. The zone differs from UTC to
  // show that it has no part in an age.
  const std::string date = "@" + std::to_string(made) + " +0200";
  setenv("GIT_AUTHOR_DATE", date.c_str(), 1);
  setenv("GIT_COMMITTER_DATE", date.c_str(), 1);
  git(repo, {"commit", "-q", "--allow-empty", "-m", "dated"});
  unsetenv("GIT_AUTHOR_DATE");
  unsetenv("GIT_COMMITTER_DATE");

  std::vector<std::int64_t> all = ages();
  all.push_back(-1);  // a commit dated after now
  all.push_back(-kYear);
  for (std::int64_t age : all) {
    const std::string now = std::to_string(made + age);
    // Git inherits this variable and git_clock_now reads it too, so both sides work from the same
    // moment and no real time can slip in between.
    setenv("GIT_TEST_DATE_NOW", now.c_str(), 1);
    const std::string expected = git(repo, {"log", "-1", "--date=relative", "--format=%ad"});
    EXPECT_EQ(git::log::relative_date(made, made + age), expected) << "age " << age;
    EXPECT_EQ(git::log::git_clock_now(), made + age);
  }
}

TEST(RelativeDateClock, FollowsTheSystemClockWithoutGitsTestClock) {
  unsetenv("GIT_TEST_DATE_NOW");
  // The clock is read before and after the call because a second may pass in between; testing for
  // equality would fail now and then.
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
  const std::int64_t now = git::log::git_clock_now();
  EXPECT_GE(now, before);
  EXPECT_LE(now, static_cast<std::int64_t>(std::time(nullptr)));
}

}  // namespace
