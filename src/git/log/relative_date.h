#pragma once
// Relative dates written the way git writes them with --date=relative, so a
// kept row can be dated at answer time instead of at the time it was read.

#include <cstdint>
#include <string>

namespace git::log {

// "3 days ago", "2 years, 1 month ago", "in the future" ... for a commit
// made at `timestamp` seen at `now` (both seconds since the epoch).
std::string relative_date(std::uint64_t timestamp, std::int64_t now);

// The present as git sees it: git's own test clock GIT_TEST_DATE_NOW when
// set, else the system clock. Using git's clock keeps our dates equal to
// the ones git itself would print beside them.
std::int64_t git_clock_now();

}  // namespace git::log
