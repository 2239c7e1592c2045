#include "shell/runtime.h"

#include <condition_variable>
#include <cstdio>
#include <exception>
#include <deque>
#include <mutex>
#include <thread>

#include "git/runner.h"

namespace shell {

struct TaskPool::State {
  PoolOptions options;
  std::mutex mutex;
  std::condition_variable wake;  // a task was queued, or the pool closed
  std::condition_variable idle_changed;
  std::deque<std::function<void()>> queue;
  std::size_t threads = 0;  // started and not yet retired
  std::size_t idle = 0;     // waiting for a task
  std::size_t running = 0;  // running a task
  bool closed = false;
};

namespace {

void worker_loop(const std::shared_ptr<TaskPool::State>& p) {
  std::unique_lock lock(p->mutex);
  for (;;) {
    if (p->queue.empty()) {
      ++p->idle;
      bool woke = p->wake.wait_for(lock, p->options.idle_retirement,
                                   [&] { return !p->queue.empty() || p->closed; });
      --p->idle;
      if (!woke || p->queue.empty()) {
        --p->threads;
        return;
      }
    }
    auto task = std::move(p->queue.front());
    p->queue.pop_front();
    ++p->running;
    lock.unlock();
    try {
      task();
    } catch (const std::exception& e) {
      // Commands catch their own failures; this keeps any other task's from ending the program.
      std::fprintf(stderr, "vostrel: a background task failed: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "vostrel: a background task failed\n");
    }
    task = nullptr;  // what the task holds goes before the pool counts it done
    lock.lock();
    --p->running;
    if (p->running == 0) p->idle_changed.notify_all();
  }
}

}  // namespace

std::error_code start_detached_thread(std::function<void()> body) {
  try {
    std::thread(std::move(body)).detach();
    return {};
  } catch (const std::system_error& e) {
    return e.code();
  }
}

TaskPool::TaskPool(PoolOptions options) : state_(std::make_shared<State>()) {
  state_->options = std::move(options);
}

std::expected<void, std::string> TaskPool::submit(std::function<void()> task) {
  std::shared_ptr<State> p = state_;
  std::unique_lock lock(p->mutex);
  if (p->closed) return std::unexpected(std::string("the program is closing"));
  if (p->queue.size() >= p->options.max_queued)
    return std::unexpected(std::string("too many calls are waiting to run"));
  // A task that no idle worker will take gets a new thread while there is room.
  bool need_thread = p->queue.size() + 1 > p->idle && p->threads < p->options.max_threads;
  if (need_thread) {
    ++p->threads;
    lock.unlock();
    std::error_code error = p->options.start_thread([p] { worker_loop(p); });
    lock.lock();
    if (error) {
      --p->threads;
      return std::unexpected("cannot start a worker thread: " + error.message());
    }
  }
  p->queue.push_back(std::move(task));
  lock.unlock();
  p->wake.notify_one();
  return {};
}

void TaskPool::close() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(state_->mutex);
    state_->closed = true;
    dropped.swap(state_->queue);
  }
  state_->wake.notify_all();
  // `dropped` (and what its tasks hold) goes here, outside the lock.
}

void TaskPool::reopen() {
  std::lock_guard lock(state_->mutex);
  state_->closed = false;
}

bool TaskPool::wait_idle(std::chrono::milliseconds wait) {
  std::unique_lock lock(state_->mutex);
  return state_->idle_changed.wait_for(lock, wait, [&] { return state_->running == 0; });
}

std::size_t TaskPool::thread_count() const {
  std::lock_guard lock(state_->mutex);
  return state_->threads;
}

namespace {

// Never destroyed: detached workers may outlive main's statics.
TaskPool& pool_of(Lane lane) {
  static TaskPool* local = new TaskPool(PoolOptions{.max_threads = kLocalThreads});
  static TaskPool* remote = new TaskPool(PoolOptions{.max_threads = kRemoteThreads});
  static TaskPool* background = new TaskPool(PoolOptions{.max_threads = kBackgroundThreads});
  switch (lane) {
    case Lane::remote: return *remote;
    case Lane::background: return *background;
    case Lane::local: break;
  }
  return *local;
}

}  // namespace

std::expected<void, std::string> spawn_task(std::function<void()> task, Lane lane) {
  return pool_of(lane).submit(std::move(task));
}

void shutdown_runtime() {
  constexpr Lane kLanes[] = {Lane::local, Lane::remote, Lane::background};
  for (Lane lane : kLanes) pool_of(lane).close();
  // The runs end themselves within kStopGrace; a little more for the kill to land.
  git::end_all_runs(std::chrono::duration_cast<std::chrono::milliseconds>(git::kStopGrace) +
                    std::chrono::seconds(1));
  // Then the tasks finish: answers that no window will read, and clean-up.
  auto left = std::chrono::seconds(3);
  for (Lane lane : kLanes) pool_of(lane).wait_idle(left);
}

void resume_runtime() {
  for (Lane lane : {Lane::local, Lane::remote, Lane::background}) pool_of(lane).reopen();
  git::accept_runs();
}

}  // namespace shell
