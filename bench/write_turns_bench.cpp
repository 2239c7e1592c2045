// What taking a turn adds to a write when nothing else runs: a call through
// `spawn_command` marked as a write against the same call marked as a read,
// from dispatch to answer, both with a body that does nothing, for a
// repository named by a subfolder path. Run by hand (make bench).

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "ipc/command.h"
#include "support/timing.h"

namespace {

namespace fs = std::filesystem;
using bench::Clock;

constexpr int kRuns = 2000;
constexpr int kWarmUp = 50;

ipc::Answer nothing(const ipc::Args&) { return std::string("null"); }

constexpr ipc::AsyncCommand kRead{"bench_read", nothing};
constexpr ipc::AsyncCommand kWrite{"bench_write", nothing, ipc::Access::writes};

// Dispatch to answer, in milliseconds.
double one_call(const ipc::AsyncCommand& command, const std::string& repo_path) {
  auto promise = std::make_shared<std::promise<void>>();
  auto done = promise->get_future();
  shell::Invocation call{std::string(command.name), {{"repoPath", repo_path}}, "vostrel://app", nullptr, nullptr};
  call.respond = [promise](shell::Reply) { promise->set_value(); };
  auto start = Clock::now();
  ipc::spawn_command(command, std::move(call));
  done.wait();
  return bench::elapsed_ms(start);
}

}  // namespace

int main() {
  fs::path root = bench::isolated_git_home("/tmp/vostrel-turns-bench-XXXXXX");
  fs::path repo = root / "repo";
  fs::create_directories(repo / ".git");
  fs::create_directories(repo / "src/deep/er");
  const std::string at = (repo / "src/deep/er").string();

  for (int i = 0; i < kWarmUp; ++i) {
    one_call(kRead, at);
    one_call(kWrite, at);
  }
  std::vector<double> reads, writes, differences;
  for (int i = 0; i < kRuns; ++i) {
    double read = one_call(kRead, at);
    double write = one_call(kWrite, at);
    reads.push_back(read);
    writes.push_back(write);
    differences.push_back(write - read);
  }
  bench::Stats read = bench::stats(reads), write = bench::stats(writes), added = bench::stats(differences);
  std::printf("a call with a body that does nothing, dispatch to answer, %d pairs:\n", kRuns);
  std::printf("  as a read:   median %.4f ms, mean %.4f ms\n", read.median, read.mean);
  std::printf("  as a write:  median %.4f ms, mean %.4f ms\n", write.median, write.mean);
  std::printf("  added by the turn: median %.4f ms, mean %.4f ms (goal: under 1 ms)\n", added.median, added.mean);
  std::error_code ec;
  fs::remove_all(root, ec);
  return added.median < 1.0 ? 0 : 1;
}
