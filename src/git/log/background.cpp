#include "git/log/background.h"

#include <memory>
#include <mutex>

namespace git::log {
namespace {

std::mutex runner_mutex;
BackgroundRunner* runner = nullptr;  // guarded by runner_mutex; never freed, workers may outlive main

}  // namespace

void set_background_runner(BackgroundRunner given) {
  auto* fresh = given ? new BackgroundRunner(std::move(given)) : nullptr;
  std::lock_guard lock(runner_mutex);
  runner = fresh;  // a runner replaced is left alive for a caller still holding it
}

void run_in_background(std::function<void()> work) {
  BackgroundRunner* chosen;
  {
    std::lock_guard lock(runner_mutex);
    chosen = runner;
  }
  // The work is taken only when the runner accepts it, so a refusal leaves it here.
  auto shared = std::make_shared<std::function<void()>>(std::move(work));
  if (chosen && (*chosen)([shared] { (*shared)(); })) return;
  (*shared)();
}

}  // namespace git::log
