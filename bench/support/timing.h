#pragma once
// What every benchmark times with: medians, a clock around a piece of work,
// and a throw-away git home so that no user configuration sways a run.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// The middle value (the upper one of an even count).
double median(std::vector<double> v);

struct Stats {
  double median, mean;  // median of an even count: the mean of the middle two
};
Stats stats(std::vector<double> ms);

double elapsed_ms(Clock::time_point since);
double time_ms(const std::function<void()>& work);

void write_file(const std::filesystem::path& path, const std::string& content);

// A new folder from `name_template` (ending in XXXXXX) with a git home in it:
// HOME, the global configuration (an identity only) and the environment the
// runner gives its children, so that direct git runs compare fairly. Exits
// when the folder cannot be made.
std::filesystem::path isolated_git_home(const std::string& name_template);

}  // namespace bench
