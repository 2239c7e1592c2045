#include "git/log/relative_date.h"

#include <cstdlib>
#include <ctime>

namespace git::log {
namespace {

std::string counted(std::uint64_t n, const char* unit) {
  std::string out = std::to_string(n) + " " + unit;
  if (n != 1) out += "s";
  return out;
}

std::string ago(std::uint64_t n, const char* unit) { return counted(n, unit) + " ago"; }

}  // namespace

std::string relative_date(std::uint64_t timestamp, std::int64_t now) {
  // git compares and subtracts in its unsigned timestamp type.
  const auto present = static_cast<std::uint64_t>(now);
  if (present < timestamp) return "in the future";
  std::uint64_t diff = present - timestamp;
  if (diff < 90) return ago(diff, "second");
  diff = (diff + 30) / 60;  // minutes
  if (diff < 90) return ago(diff, "minute");
  diff = (diff + 30) / 60;  // hours
  if (diff < 36) return ago(diff, "hour");
  diff = (diff + 12) / 24;  // days from here on
  if (diff < 14) return ago(diff, "day");
  if (diff < 70) return ago((diff + 3) / 7, "week");
  if (diff < 365) return ago((diff + 15) / 30, "month");
  if (diff < 1825) {
    const std::uint64_t total_months = (diff * 12 * 2 + 365) / (365 * 2);
    const std::uint64_t years = total_months / 12;
    const std::uint64_t months = total_months % 12;
    if (months) return counted(years, "year") + ", " + ago(months, "month");
    return ago(years, "year");
  }
  return ago((diff + 183) / 365, "year");
}

std::int64_t git_clock_now() {
  // git reads its test clock with atoi: leading blanks, a sign, digits.
  if (const char* test_now = std::getenv("GIT_TEST_DATE_NOW")) return std::atoi(test_now);
  return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace git::log
