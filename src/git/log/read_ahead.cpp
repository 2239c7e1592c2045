#include "git/log/read_ahead.h"

#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "git/log/git_folder.h"

namespace git::log {
namespace {

namespace fs = std::filesystem;

// Objects in packs, above which a walk without a commit-graph file takes
// long enough (a few hundred milliseconds and up) that reading ahead pays.
constexpr std::uint64_t kLargeHistoryObjects = 60'000;

std::uint64_t big_endian(const unsigned char* p) {
  return (std::uint64_t{p[0]} << 24) | (std::uint64_t{p[1]} << 16) | (std::uint64_t{p[2]} << 8) | p[3];
}

// A pack index keeps its object count in the last entry of its fan-out
// table, after an eight-byte header in version 2 and at the start in
// version 1.
std::uint64_t objects_in_index(const fs::path& index) {
  unsigned char head[8 + 256 * 4];
  std::FILE* in = std::fopen(index.c_str(), "rb");
  if (!in) return 0;
  const std::size_t got = std::fread(head, 1, sizeof head, in);
  std::fclose(in);
  const bool v2 = got >= 8 && head[0] == 0xff && head[1] == 't' && head[2] == 'O' && head[3] == 'c';
  const std::size_t fanout = v2 ? 8 : 0;
  if (got < fanout + 256 * 4) return 0;
  return big_endian(head + fanout + 255 * 4);
}

}  // namespace

std::uint64_t read_limit(std::uint64_t limit, std::uint64_t step) {
  if (step == 0 || limit > std::numeric_limits<std::uint64_t>::max() - step) return limit;
  return (limit / step + 1) * step;
}

bool long_walk_expected(const std::string& repo_path) {
  const auto common = common_git_dir(repo_path);
  if (!common) return false;
  const fs::path objects = *common / "objects";
  std::error_code ec;
  if (fs::exists(objects / "info" / "commit-graph", ec) ||
      fs::exists(objects / "info" / "commit-graphs" / "commit-graph-chain", ec))
    return false;
  std::uint64_t packed = 0;
  for (fs::directory_iterator it(objects / "pack", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".idx") packed += objects_in_index(it->path());
  return packed >= kLargeHistoryObjects;
}

}  // namespace git::log
