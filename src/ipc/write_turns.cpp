#include "ipc/write_turns.h"

#include <deque>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace ipc {

namespace fs = std::filesystem;

std::string repository_key(std::string_view repo_path) {
  std::error_code ec;
  fs::path folder = fs::weakly_canonical(fs::path(repo_path), ec);
  if (ec) return std::string(repo_path);
  for (fs::path at = folder;; at = at.parent_path()) {
    if (fs::exists(at / ".git", ec)) return at.string();
    if (at == at.parent_path()) break;
  }
  return folder.string();
}

namespace {

struct Waiting {
  std::function<void()> task;
  shell::Lane lane;
  std::function<void(std::string)> refused;
};

// A key is present while its turn is taken; its queue holds the calls after it.
struct Turns {
  std::mutex mutex;
  std::unordered_map<std::string, std::deque<Waiting>> waiting;
};

// Never destroyed: detached workers may finish after main's statics.
Turns& turns() {
  static Turns* all = new Turns;
  return *all;
}

std::expected<void, std::string> start(const std::string& key, std::function<void()> task, shell::Lane lane);

// Gives the turn of `key` to its next waiting call, or frees it.
void pass_turn(const std::string& key) {
  for (;;) {
    Waiting next;
    {
      std::lock_guard lock(turns().mutex);
      auto found = turns().waiting.find(key);
      if (found == turns().waiting.end()) return;
      if (found->second.empty()) {
        turns().waiting.erase(found);
        return;
      }
      next = std::move(found->second.front());
      found->second.pop_front();
    }
    auto started = start(key, std::move(next.task), next.lane);
    if (started) return;
    next.refused(std::move(started.error()));
  }
}

std::expected<void, std::string> start(const std::string& key, std::function<void()> task, shell::Lane lane) {
  return shell::spawn_task(
      [key, task = std::move(task)]() mutable {
        // The turn passes on however the task ends.
        struct PassOn {
          const std::string& key;
          ~PassOn() { pass_turn(key); }
        } pass_on{key};
        task();
        task = nullptr;  // what the call holds goes before the next one starts
      },
      lane);
}

}  // namespace

std::expected<void, std::string> spawn_in_turn(const std::string& key, std::function<void()> task, shell::Lane lane,
                                               std::function<void(std::string)> refused) {
  {
    std::lock_guard lock(turns().mutex);
    auto [found, first] = turns().waiting.try_emplace(key);
    if (!first) {
      if (found->second.size() >= shell::kMaxQueued)
        return std::unexpected(std::string("too many calls are waiting to run"));
      found->second.push_back(Waiting{std::move(task), lane, std::move(refused)});
      return {};
    }
  }
  auto started = start(key, std::move(task), lane);
  if (!started) pass_turn(key);
  return started;
}

}  // namespace ipc
