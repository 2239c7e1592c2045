#include "git/availability.h"

#include <glib.h>

#include <future>
#include <mutex>

#include "git/runner.h"
#include "text.h"

namespace git {

void to_json(nlohmann::ordered_json& j, const GitAvailability& value) {
  j = nlohmann::ordered_json{{"available", value.available}, {"version", nullptr}};
  if (value.version) j["version"] = *value.version;
}

namespace {

// `env` is the environment git runs with and is searched for, and is freed
// here; the early check takes its copy on the main thread, so its thread never
// reads the process's environment while start-up may still be changing it.
GitAvailability check_git_available_in(gchar** env) {
  gchar* argv[] = {const_cast<gchar*>("git"), const_cast<gchar*>("--version"), nullptr};
  gchar* out = nullptr;
  gchar* err = nullptr;
  gint status = 0;
  GError* error = nullptr;
  gboolean started = g_spawn_sync(nullptr, argv, env, GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_SEARCH_PATH_FROM_ENVP),
                                  nullptr, nullptr, &out, &err, &status, &error);
  GitAvailability result;
  if (started && g_spawn_check_wait_status(status, nullptr)) {
    result.available = true;
    result.version = text::trim(text::decode_utf8_lossy(out ? out : ""));
  }
  if (error) g_error_free(error);
  g_free(out);
  g_free(err);
  g_strfreev(env);
  return result;
}

std::mutex early_mutex;
std::future<GitAvailability> early_check;

}  // namespace

GitAvailability check_git_available_sync() { return check_git_available_in(g_get_environ()); }

void start_early_git_check() {
  std::lock_guard lock(early_mutex);
  if (early_check.valid()) return;
  early_check = std::async(std::launch::async, [env = g_get_environ()] { return check_git_available_in(env); });
}

GitAvailability take_git_check() {
  std::future<GitAvailability> early;
  {
    std::lock_guard lock(early_mutex);
    early = std::move(early_check);
  }
  return early.valid() ? early.get() : check_git_available_sync();
}

}  // namespace git
