// The task pool: a bounded number of threads with a queue, a refusal instead
// of a crash when no thread can be started, and a remote lane of its own.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

#include "command_table.h"
#include "ipc/command.h"
#include "shell/runtime.h"

namespace {

using namespace std::chrono_literals;

// Tasks that wait until the gate opens.
struct Gate {
  // Guards both open and waiting; the one condition variable serves the tasks in pass and the test
  // thread in wait_for_waiting.
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  // Counts arrivals and never goes down, so it is a total, not the number blocked right now.
  int waiting = 0;

  void pass() {
    std::unique_lock lock(mutex);
    ++waiting;
    // Wakes the test thread to recheck its count. Tasks already blocked wake too, find the gate
    // shut and sleep again.
    changed.notify_all();
    changed.wait(lock, [&] { return open; });
  }
  void release() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
  // Gives false after 30 seconds, so a pool that never starts enough tasks fails the test instead
  // of hanging it.
  bool wait_for_waiting(int n) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 30s, [&] { return waiting >= n; });
  }
};

TEST(TaskPool, RunsEveryTaskOnAtMostItsThreads) {
  shell::TaskPool pool(shell::PoolOptions{.max_threads = 3});
  // Each task holds its own reference, so the gate outlives the test body if a failed assertion
  // leaves tasks behind.
  auto gate = std::make_shared<Gate>();
  std::atomic<int> done = 0;
  for (int i = 0; i < 100; ++i)
    ASSERT_TRUE(pool.submit([gate, &done] {
      gate->pass();
      ++done;
    }));
  ASSERT_TRUE(gate->wait_for_waiting(3));
  EXPECT_EQ(pool.thread_count(), 3u);
  gate->release();
  ASSERT_TRUE(pool.wait_idle(30s));
  // The count is polled for up to 2 seconds (200 times 10 ms), so the test does not depend on
  // wait_idle returning only after the last increment.
  for (int i = 0; i < 200 && done < 100; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(done, 100);
  EXPECT_LE(pool.thread_count(), 3u);
}

TEST(TaskPool, AThreadThatCannotStartRefusesTheTaskAndThePoolGoesOn) {
  // Captured by reference in start_thread, so changing it later lets the same pool start threads.
  std::atomic<bool> failing = true;
  shell::TaskPool pool(shell::PoolOptions{
      .max_threads = 2, .start_thread = [&](std::function<void()> body) -> std::error_code {
        if (failing) return std::make_error_code(std::errc::resource_unavailable_try_again);
        return shell::start_detached_thread(std::move(body));
      }});
  bool ran = false;
  auto refused = pool.submit([&] { ran = true; });
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().starts_with("cannot start a worker thread: ")) << refused.error();
  // A failed start must not use up one of the two thread places.
  EXPECT_EQ(pool.thread_count(), 0u);

  failing = false;
  std::promise<void> later;
  ASSERT_TRUE(pool.submit([&] { later.set_value(); }));
  EXPECT_EQ(later.get_future().wait_for(30s), std::future_status::ready);
  // The refused task was dropped, not left queued for the first worker that does start.
  EXPECT_FALSE(ran);
}

TEST(TaskPool, AFullQueueAndAClosedPoolRefuse) {
  shell::TaskPool pool(shell::PoolOptions{.max_threads = 1, .max_queued = 2});
  auto gate = std::make_shared<Gate>();
  ASSERT_TRUE(pool.submit([gate] { gate->pass(); }));
  // The first task must have left the queue before the next two go in. Otherwise it could still
  // hold one of the two queue places and the third submit would be refused.
  ASSERT_TRUE(gate->wait_for_waiting(1));
  ASSERT_TRUE(pool.submit([] {}));
  ASSERT_TRUE(pool.submit([] {}));
  // One task is running and two are queued, so the fourth finds no place.
  auto full = pool.submit([] {});
  ASSERT_FALSE(full);
  EXPECT_EQ(full.error(), "too many calls are waiting to run");

  pool.close();
  auto closed = pool.submit([] {});
  ASSERT_FALSE(closed);
  EXPECT_EQ(closed.error(), "the program is closing");
  gate->release();
  EXPECT_TRUE(pool.wait_idle(30s));
}

// Every remote thread hangs (a server that never answers), and a view's read
// still runs at once.
TEST(RemoteLane, HangingRemoteWorkNeverStarvesLocalTasks) {
  auto gate = std::make_shared<Gate>();
  // Five more tasks than remote threads, so some are still queued behind the hanging ones when the
  // local task is submitted.
  for (std::size_t i = 0; i < shell::kRemoteThreads + 5; ++i)
    ASSERT_TRUE(shell::spawn_task([gate] { gate->pass(); }, shell::Lane::remote));
  ASSERT_TRUE(gate->wait_for_waiting(static_cast<int>(shell::kRemoteThreads)));
  std::promise<void> read;
  ASSERT_TRUE(shell::spawn_task([&] { read.set_value(); }, shell::Lane::local));
  EXPECT_EQ(read.get_future().wait_for(30s), std::future_status::ready);
  gate->release();
}

TEST(RemoteLane, RemoteCommandsByNameAndTheConsolesRemoteWords) {
  using nlohmann::json;
  // With no arguments the name alone decides, and case counts: "Pull" is not remote.
  for (const char* name : {"clone_repo", "pull", "push", "force_push"})
    EXPECT_TRUE(ipc::is_remote_call(name, json::object())) << name;
  for (const char* name : {"status", "list_branches", "commit_graph", "stash", "run_raw_command", "Pull"})
    EXPECT_FALSE(ipc::is_remote_call(name, json::object())) << name;
  struct Line {
    const char* input;
    bool remote;
  };
  // The first word decides, after leading blanks, quotes and a single "git" are taken off:
  // "pu'll'" reads as pull, while "git git pull" leaves git as the word.
  for (const Line& line : {Line{"pull", true}, Line{"  fetch --all", true}, Line{"\"push\" origin", true},
                           Line{"ls-remote\t.", true}, Line{"remote -v", true}, Line{"clone x y", true},
                           Line{"status", false}, Line{"Pull", false}, Line{"pulls", false}, Line{"log --oneline", false},
                           Line{"", false}, Line{"git pull", true}, Line{" git\tfetch", true}, Line{"git status", false},
                           Line{"gitpull", false}, Line{"git git pull", false}, Line{"pu'll'", true}})
    EXPECT_EQ(ipc::is_remote_call("run_raw_command", json{{"repoPath", "/r"}, {"input", line.input}}), line.remote)
        << line.input;
}

}  // namespace
