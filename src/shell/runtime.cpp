#include "shell/runtime.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace shell {
namespace {

constexpr auto kIdleRetirement = std::chrono::seconds(30);

struct Pool {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> queue;
  int idle = 0;
};

Pool& pool() {
  static Pool* instance = new Pool;  // never destroyed: detached workers may outlive main's statics
  return *instance;
}

void worker_loop(Pool& p) {
  std::unique_lock lock(p.mutex);
  for (;;) {
    if (p.queue.empty()) {
      ++p.idle;
      bool woke = p.wake.wait_for(lock, kIdleRetirement, [&] { return !p.queue.empty(); });
      --p.idle;
      if (!woke) return;
    }
    auto task = std::move(p.queue.front());
    p.queue.pop_front();
    lock.unlock();
    task();
    lock.lock();
  }
}

}  // namespace

void spawn_task(std::function<void()> task) {
  Pool& p = pool();
  bool need_thread;
  {
    std::lock_guard lock(p.mutex);
    p.queue.push_back(std::move(task));
    // Queued tasks beyond the idle workers each get a new thread.
    need_thread = static_cast<int>(p.queue.size()) > p.idle;
  }
  if (need_thread)
    std::thread(worker_loop, std::ref(p)).detach();
  else
    p.wake.notify_one();
}

}  // namespace shell
