#pragma once
// The large synthetic history the benchmarks share: built once with
// `git fast-import` and cached under /tmp/vostrel-graph-bench/<commits>;
// delete that folder to rebuild it.

#include <cstdint>
#include <filesystem>
#include <string>

namespace bench {

int shell(const std::string& command);

// A main line with up to six feature branches ("feature-0" to "feature-5")
// open at a time, merged back with merge commits and now and then an
// octopus; every 1000th main commit tagged; origin/main 40 commits behind
// main. Each commit changes one of 64 files.
void generate_history(const std::filesystem::path& repo, std::uint64_t total);

// The cached repository of `total` commits, generated first when missing.
std::filesystem::path cached_history(std::uint64_t total);

}  // namespace bench
