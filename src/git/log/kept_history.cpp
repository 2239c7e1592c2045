/*
 * Holds one parsed-log record behind a mutex and hands it out as a shared pointer to const, so a
 * reader can go on using it after it is replaced or dropped. A walk is bracketed by begin_keeping
 * and end_keeping, with keep_history called before the end so that waiting lookups find the new
 * rows when they wake.
 */
#include "git/log/kept_history.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace git::log {
namespace {

std::mutex kept_mutex;
std::shared_ptr<const KeptHistory> kept;  // guarded by kept_mutex; readers hold their own reference
std::string slow_walker;                   // guarded by kept_mutex
std::vector<std::string> keeping;          // guarded by kept_mutex: one entry per walk being kept
std::condition_variable kept_settled;      // a walk being kept has ended

// Longer than any local git run may take (the runner's local time-out).
constexpr auto kKeepingWait = std::chrono::seconds(25);

}  // namespace

bool covers(const KeptHistory& history, std::uint64_t limit) {
  return history.complete || history.row_ends.size() > limit;
}

std::vector<RawCommit> kept_rows(const KeptHistory& history, std::uint64_t limit) {
  // Comparing before adding one keeps the largest limit from overflowing. With 200 row ends, a
  // limit of 50 gives 51 rows and a limit of 500 gives 200.
  const std::size_t rows = limit < history.row_ends.size() ? limit + 1 : history.row_ends.size();
  if (rows == 0) return {};
  return parse_log(std::string_view(history.log_text).substr(0, history.row_ends[rows - 1]));
}

std::shared_ptr<const KeptHistory> kept_history_for(const std::string& repo_path, std::uint64_t limit) {
  std::unique_lock lock(kept_mutex);
  // A time-out is not an error: the lookup goes on with whatever is kept by then.
  kept_settled.wait_for(lock, kKeepingWait,
                        [&] { return std::find(keeping.begin(), keeping.end(), repo_path) == keeping.end(); });
  if (!kept || kept->opened_as != repo_path || !covers(*kept, limit)) return nullptr;
  return kept;
}

void begin_keeping(const std::string& repo_path) {
  std::lock_guard lock(kept_mutex);
  keeping.push_back(repo_path);
}

void end_keeping(const std::string& repo_path) {
  {
    std::lock_guard lock(kept_mutex);
    // Erases a single entry, so with two overlapping walks of one path the waiters stay until both
    // have ended.
    auto found = std::find(keeping.begin(), keeping.end(), repo_path);
    if (found != keeping.end()) keeping.erase(found);
  }
  // Waiters for different paths share this condition, so waking just one could pick a thread whose
  // own walk is still running.
  kept_settled.notify_all();
}

void keep_history(KeptHistory history) {
  auto fresh = std::make_shared<const KeptHistory>(std::move(history));
  std::lock_guard lock(kept_mutex);
  kept = std::move(fresh);
}

void forget_history_unless(const std::string& repo_path) {
  std::shared_ptr<const KeptHistory> dropped;  // released outside the lock
  std::lock_guard lock(kept_mutex);
  if (kept && kept->opened_as != repo_path) dropped = std::move(kept);
}

void forget_kept_history() {
  // Declared before the lock, hence destroyed after it: freeing a large record does not hold up
  // other threads.
  std::shared_ptr<const KeptHistory> dropped;
  std::lock_guard lock(kept_mutex);
  dropped = std::move(kept);
  slow_walker.clear();
}

void note_walk(const std::string& repo_path, bool slow) {
  std::lock_guard lock(kept_mutex);
  if (slow)
    slow_walker = repo_path;
  else if (slow_walker == repo_path)
    slow_walker.clear();
}

bool slow_walk_seen(const std::string& repo_path) {
  std::lock_guard lock(kept_mutex);
  return !slow_walker.empty() && slow_walker == repo_path;
}

}  // namespace git::log
