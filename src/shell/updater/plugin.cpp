// The updater's commands: "check" answers null or the newer release with a
// handle, "download_and_install" installs the release behind a handle over
// the running executable.

#include <atomic>
#include <map>
#include <mutex>

#include "ipc/answer.h"
#include "ipc/args.h"
#include "shell/plugin_args.h"
#include "shell/plugins.h"
#include "shell/runtime.h"
#include "shell/updater/updater.h"

namespace shell {
namespace {

// Shared by both commands and their background tasks. The first three fields are filled by the
// set-up callback and only read by the commands, `lock` guards `next_handle` and `found`, and
// `installing` is atomic and needs no lock.
struct UpdaterState {
  config::UpdaterConfig config;
  std::string current_version;
  std::filesystem::path executable;
  std::mutex lock;
  // Counts upwards under the lock, so a later check never reuses an earlier handle.
  std::uint64_t next_handle = 1;
  // An entry stays after an install attempt, so the same handle can be tried again after a
  // failure.
  std::map<std::uint64_t, updater::Release> found;  // by handle
  std::atomic<bool> installing = false;
};

std::string update_record(std::uint64_t handle, const std::string& current, const updater::Release& release) {
  nlohmann::ordered_json record;
  record["rid"] = handle;
  record["currentVersion"] = current;
  record["version"] = release.version;
  record["date"] = release.pub_date ? nlohmann::ordered_json(*release.pub_date) : nlohmann::ordered_json(nullptr);
  record["body"] = release.notes;
  return ipc::dump(record);
}

void check(const std::shared_ptr<UpdaterState>& state, Invocation& call) {
  // The task captures the shared state and a copy of the responder, because `call` is only a
  // reference and the work may run after this function has returned.
  auto queued = spawn_task([state, respond = call.respond] {
    auto outcome = updater::check_for_update(state->config, state->current_version, updater::FetchOptions{});
    if (!outcome) return respond(Reply{false, outcome.error()});
    // The outcome has two layers: an error means the check failed, while an empty optional means
    // it succeeded and found nothing newer.
    if (!*outcome) return respond(Reply{true, "null"});
    std::uint64_t handle;
    {
      // Held only while the release is stored, not during the network request or the reply.
      std::lock_guard guard(state->lock);
      handle = state->next_handle++;
      state->found[handle] = **outcome;
    }
    respond(Reply{true, update_record(handle, state->current_version, **outcome)});
  }, Lane::remote);
  // A task that was not queued never responds, so the call has to be answered here.
  if (!queued) call.reject(queued.error());
}

void download_and_install(const std::shared_ptr<UpdaterState>& state, Invocation& call) {
  std::uint64_t handle = ipc::Unsigned{"rid"}.read(call.args, "plugin:updater|download_and_install");
  updater::Release release;
  {
    std::lock_guard guard(state->lock);
    auto found = state->found.find(handle);
    if (found == state->found.end()) return call.reject("no update was found with this handle; check again");
    // Copied under the lock, so the install does not depend on the map once the lock is released.
    release = found->second;
  }
  if (state->executable.empty()) return call.reject(std::string("cannot tell where the running program is installed"));
  // Tests and sets in one step: of two simultaneous calls, one sees false and goes on, the other
  // sees true and is rejected. It comes after the other refusals because those return without
  // clearing the flag.
  if (state->installing.exchange(true)) return call.reject(std::string("an update is already being installed"));
  auto queued = spawn_task([state, release, respond = call.respond] {
    std::expected<void, std::string> installed;
    // Without this handler an exception would skip both the clearing of the flag and the reply,
    // and later installs would be refused.
    try {
      installed = updater::install_release(release, state->config.pubkey, state->current_version, state->executable,
                                           updater::FetchOptions{});
    } catch (const std::exception& e) {
      installed = std::unexpected(std::string("the update was not installed: ") + e.what());
    }
    // However the install ended, a later one may start.
    state->installing = false;
    // Sent after the flag is cleared, so a caller that retries as soon as it gets the answer is
    // not turned away.
    respond(installed ? Reply{true, "null"} : Reply{false, installed.error()});
  }, Lane::remote);
  if (!queued) {
    // The task that would have cleared the flag will not run.
    state->installing = false;
    call.reject(queued.error());
  }
}

}  // namespace

Plugin updater_plugin() {
  // Both callbacks below hold this same object, so what set-up stores is what the commands see.
  auto state = std::make_shared<UpdaterState>();
  return Plugin{"updater",
                [state](const std::string& command, Invocation& call) {
                  if (command == "check") return run_with_args(call, [&] { check(state, call); });
                  if (command == "download_and_install")
                    return run_with_args(call, [&] { download_and_install(state, call); });
                  return false;
                },
                "",
                [state](const config::AppContext& context) {
                  state->config = context.config.updater;
                  state->current_version = context.config.version;
                  // Recorded once here, not at each install: after the file has been replaced,
                  // Linux reports the old path with " (deleted)" appended. An empty path means it
                  // could not be read, and installing is then refused.
                  state->executable = updater::running_executable();
                }};
}

}  // namespace shell
