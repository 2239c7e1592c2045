#pragma once
// The task runtime: every asynchronous command is one task on a bounded pool
// of worker threads with a queue. Remote work (clone, pull, push, the
// console's remote words, the updater) has a small pool of its own, so a slow
// or hanging remote can never starve the views' reads. Idle threads retire.

#include <chrono>
#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

namespace shell {

// The background lane takes work that goes on after an answer (reading the
// rest of a history walk to keep it): a call may wait on such work, so it
// never shares a pool with the calls.
enum class Lane { local, remote, background };

inline constexpr std::size_t kLocalThreads = 12;
inline constexpr std::size_t kRemoteThreads = 4;
inline constexpr std::size_t kBackgroundThreads = 2;
// Calls waiting beyond this are refused rather than held without limit.
inline constexpr std::size_t kMaxQueued = 4096;

// Starts `body` on a new detached thread; an error when no thread could be made.
using ThreadStarter = std::function<std::error_code(std::function<void()> body)>;
std::error_code start_detached_thread(std::function<void()> body);

struct PoolOptions {
  std::size_t max_threads = kLocalThreads;
  std::size_t max_queued = kMaxQueued;
  std::chrono::milliseconds idle_retirement = std::chrono::seconds(30);
  ThreadStarter start_thread = start_detached_thread;
};

// A pool of at most `max_threads` workers taking tasks in order. Its state is
// shared with its workers, so they may outlive the pool object.
class TaskPool {
 public:
  explicit TaskPool(PoolOptions options = {});

  // Queues the task; the error text when it cannot run (no thread could be
  // started for it, the queue is full, or the pool is closed).
  std::expected<void, std::string> submit(std::function<void()> task);

  // Refuses new tasks and drops the queued ones; running tasks go on.
  void close();
  // Takes tasks again after close().
  void reopen();
  // Waits until no task runs, up to `wait`; whether that happened.
  bool wait_idle(std::chrono::milliseconds wait);

  std::size_t thread_count() const;  // live worker threads

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// Runs the task on the program's pool for `lane`.
std::expected<void, std::string> spawn_task(std::function<void()> task, Lane lane = Lane::local);

// At the end of the program: no further tasks, queued ones dropped, every
// running git ended (terminate, then kill after a grace), and the running
// tasks given time to finish their clean-up (a failed clone's folder).
void shutdown_runtime();

// After a shutdown_runtime that was not followed by the end (a restart that
// could not start the new program): tasks and git runs are taken again.
void resume_runtime();

}  // namespace shell
